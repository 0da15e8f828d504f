#!/bin/sh
# Installs the Debian 12 packages needed to build, run and test the setup utility, and to build
# and check its Debian package.
set -e
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
  build-essential binutils cmake ninja-build pkg-config clang libclang-rt-14-dev \
  libx11-dev libxext-dev libxrandr-dev libxinerama-dev libfreetype-dev libfontconfig-dev libjpeg62-turbo-dev libpng-dev \
  libwayland-dev wayland-protocols libxkbcommon-dev \
  libgtest-dev libgmock-dev libbenchmark-dev \
  fonts-dejavu-core fonts-wine \
  libsystemd-dev \
  xvfb xauth xdotool x11-utils x11-xserver-utils openbox xfwm4 metacity dbus xfce4-settings weston xwayland \
  at-spi2-core python3-pyatspi gir1.2-atspi-2.0 orca \
  weston sway wtype grim util-linux wl-clipboard kwin-wayland adwaita-icon-theme \
  debhelper dpkg-dev fakeroot lintian desktop-file-utils appstream git
