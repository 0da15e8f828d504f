// A fresh application on a headless display for each test.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/display/headless/HeadlessDisplay.h"
#include "toolkit/widgets/MessageBoxes.h"

class HeadlessTest : public ::testing::Test {
 protected:
  explicit HeadlessTest(int W = 1024, int H = 768) {
    auto D = std::make_unique<THeadlessDisplay>(W, H);
    Display = D.get();
    App = std::make_unique<TApplication>(std::move(D));
    UseScriptedMessageBoxes(*App);
    App->SetTitle("Test");
  }
  // A desktop of several monitors.
  explicit HeadlessTest(std::vector<TMonitor> Monitors) {
    auto D = std::make_unique<THeadlessDisplay>(std::move(Monitors));
    Display = D.get();
    App = std::make_unique<TApplication>(std::move(D));
    UseScriptedMessageBoxes(*App);
    App->SetTitle("Test");
  }
  ~HeadlessTest() override { App.reset(); }

  // Dispatches what is pending and does the idle work (tracking, idle handler, painting).
  void Settle() { App->ProcessMessages(); }
  void MoveTo(int X, int Y) {
    Display->MoveMouse(X, Y);
    Settle();
  }
  void ClickAt(int X, int Y) {
    Display->Click(X, Y);
    Settle();
  }

  THeadlessDisplay* Display = nullptr;
  std::unique_ptr<TApplication> App;
};
