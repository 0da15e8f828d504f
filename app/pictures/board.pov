// The QX-4410 board seen from above, as the photograph in the main window shows it.
//
// One scene unit is one pixel of the finished 600 x 540 picture. x runs to the right, z runs
// down the picture (the picture's y) and y is height above the board's top face. The camera
// looks straight down through a long lens, so everything on the board's top face lands exactly
// on its pixel coordinates; only tall parts lean outward a little, as in a real photograph.
//
// The highlight rings of the program are drawn over fixed rectangles, so every connector and
// LED below is placed by the rectangle it has to fill (the comments give them as
// left, top, width, height). Move a part only together with its rectangle.

#version 3.7;
#include "shapes.inc"

global_settings {
  assumed_gamma 1.0
  max_trace_level 8
  ambient_light rgb 1
}

#declare Font = "DejaVuSans-Bold.ttf";
#declare FontBook = "DejaVuSans.ttf";
#declare CameraDistance = 2200;

camera {
  perspective
  location <300, CameraDistance, 270>
  direction <0, -CameraDistance, 0>
  right <600, 0, 0>
  up <0, 0, -540>
}

// ---------------------------------------------------------------------------------------------
// Light: a large soft box above the upper left and a weaker one on the right, like a small
// product-photo table; the metal parts reflect a bright ceiling that darkens toward the horizon.

light_source {
  <-700, 2600, -500>
  color rgb <1.0, 0.98, 0.94> * 1.15
  area_light <600, 0, 0>, <0, 0, 600>, 7, 7
  adaptive 1
  jitter
  circular
  orient
}
light_source {
  <1400, 2000, 900>
  color rgb <0.92, 0.95, 1.0> * 0.30
  area_light <700, 0, 0>, <0, 0, 700>, 5, 5
  adaptive 1
  jitter
  circular
  orient
}

sky_sphere {
  pigment {
    gradient y
    color_map { [0 rgb 0.01] [0.4 rgb 0.06] [0.8 rgb 0.30] [1 rgb 0.55] }
  }
}

#include "board-parts.inc"

// ---------------------------------------------------------------------------------------------
// Desk and board

plane { y, -30 texture { T_Desk } }

#declare BoardL = 3;
#declare BoardR = 597;
#declare BoardT = 3;
#declare BoardB = 537;
#declare Holes = array[4] { <20, 20>, <580, 20>, <20, 520>, <580, 520> }

difference {
  object { Round_Box(<BoardL, -8, BoardT>, <BoardR, 0, BoardB>, 2.5, yes) }
  #for (I, 0, 3)
    cylinder { <Holes[I].u, -20, Holes[I].v>, <Holes[I].u, 5, Holes[I].v>, 8.2 }
  #end
  texture { T_Mask }
}
// The sides of the board are bare glass fibre: a thin band under the mask.
difference {
  object { Round_Box(<BoardL + 0.2, -8, BoardT + 0.2>, <BoardR - 0.2, -1.5, BoardB - 0.2>, 2.3, yes) }
  box { <BoardL + 3, -20, BoardT + 3>, <BoardR - 3, 5, BoardB - 3> }
  texture { T_FR4Edge }
}
#for (I, 0, 3)
  MountPad(Holes[I].u, Holes[I].v)
#end

// ---------------------------------------------------------------------------------------------
// Copper under the mask: a ground pour border, power and data traces.

// the ground pour over the whole board, kept clear of the edge and of the mounting holes
difference {
  box { <BoardL + 6, -0.5, BoardT + 6>, <BoardR - 6, 0.12, BoardB - 6> }
  #for (I, 0, 3)
    cylinder { <Holes[I].u, -2, Holes[I].v>, <Holes[I].u, 2, Holes[I].v>, 22.5 }
  #end
  texture { T_Trace }
}

// +5V from the jack to the regulator, the bulk capacitor and along the bottom to the ports
Trace(array[4] { <96, 426>, <150, 426>, <160, 416>, <182, 416> }, 9)
Trace(array[3] { <150, 426>, <150, 470>, <158, 478> }, 9)
Trace(array[5] { <158, 478>, <230, 478>, <240, 468>, <396, 468>, <412, 452> }, 7)
// 3.3 V from the regulator to the hub controller
Trace(array[5] { <204, 408>, <226, 386>, <226, 300>, <250, 276>, <266, 276> }, 4)
// upstream data pair from the type B socket to the controller
Trace(array[4] { <116, 232>, <196, 232>, <212, 240>, <266, 240> }, 2.6)
Trace(array[4] { <116, 240>, <192, 240>, <204, 246>, <266, 246> }, 2.6)
// upstream pair also to the pin header above the socket
Trace(array[3] { <60, 162>, <60, 180>, <150, 180> }, 2.6)
Trace(array[3] { <150, 180>, <170, 200>, <170, 232> }, 2.6)
// downstream pairs from the controller to the four sockets
#declare PortZ = array[4] { 110, 218, 320, 430 }
#for (I, 0, 3)
  #local Zs = PortZ[I];
  #local Zc = 236 + I * 9;
  Trace(array[5] { <336, Zc>, <356, Zc>, <380, Zs - 3 + (Zc - Zs) * 0.5>, <440, Zs - 3>, <480, Zs - 3> }, 2.4)
  Trace(array[5] { <336, Zc + 4>, <358, Zc + 4>, <382, Zs + 3 + (Zc - Zs) * 0.5>, <440, Zs + 3>, <480, Zs + 3> }, 2.4)
#end
// LED lines along the bottom to the header
#for (I, 0, 7)
  Trace(array[2] { <378.5 + I * 12.7, 506>, <378.5 + I * 12.7, 494> }, 2)
  Via(378.5 + I * 12.7, 494)
#end
#for (I, 0, 3)
  Trace(array[2] { <287.5 + I * 18, 512>, <287.5 + I * 18, 502> }, 2)
  Via(287.5 + I * 18, 502)
#end

// ground stitching vias
#for (I, 0, 11)
  Via(150 + I * 22, 12)
  Via(150 + I * 22, 528)
#end
Via(444, 66) Via(444, 164) Via(444, 270) Via(444, 376) Via(412, 452)
Via(250, 200) Via(340, 200) Via(250, 300) Via(340, 300) Via(262, 214) Via(328, 286)
Via(210, 330) Via(380, 380) Via(190, 300) Via(128, 300) Via(128, 340) Via(116, 190)
Via(150, 180)

// ---------------------------------------------------------------------------------------------
// Silkscreen

SilkTextTurned("Ostrelo", 226, 46, 26, 0.9, 0)
SilkText("QX-4410", 384, 46, 24, 0.9)
SilkLine(<166, 62>, <446, 62>, 1.3)
SilkText("USB 2.0 4-PORT HUB   REV 1.2", 306, 76, 10, 0.88)

// the power LED and its label (0, 100, 97, 32)
SilkText("PWR", 72, 116, 17, 1.0)
// jack polarity
SilkText("+5V", 124, 410, 12, 0.9)
SilkText("GND", 124, 442, 12, 0.9)
// ports: numbers beside their pin headers
#for (I, 0, 3)
  SilkText(str(I + 1, 0, 0), 430, PortZ[I] - 34, 12, 1)
#end
SilkText("USB", 148, 216, 9, 0.9)
SilkText("J1", 130, 194, 8, 0.9)
SilkText("J2", 94, 149, 8, 0.9)
SilkText("DC IN", 60, 378, 9, 0.9)
SilkText("FAULT", 314, 489, 8, 0.9)
SilkText("EXT LED", 448, 486, 8, 0.9)
SilkText("U1", 300, 194, 10, 0.9)
SilkText("Y1", 256, 344, 9, 0.9)
SilkText("U2", 190, 380, 9, 0.9)
SilkText("C1", 190, 494, 9, 0.9)
SilkText("C2", 380, 420, 9, 0.9)
// the minus half of each electrolytic's outline
#macro ElcoOutline(X, Z, R)
  difference {
    cylinder { <X, 0, Z>, <X, 0.5, Z>, R + 3 }
    cylinder { <X, -1, Z>, <X, 1, Z>, R + 1.8 }
    texture { T_Silk }
  }
  intersection {
    difference {
      cylinder { <X, 0, Z>, <X, 0.5, Z>, R + 3 }
      cylinder { <X, -1, Z>, <X, 1, Z>, R + 0.5 }
    }
    box { <X - R - 5, -1, Z - R - 5>, <X - R * 0.55, 1, Z + R + 5> }
    texture { T_Silk }
  }
#end
// pin-1 marks and outlines of the headers
SilkLine(<362, 502>, <362, 533>, 1.2)
SilkLine(<362, 502>, <484, 502>, 1.2)
SilkLine(<362, 533>, <484, 533>, 1.2)
SilkLine(<484, 502>, <484, 533>, 1.2)

// ---------------------------------------------------------------------------------------------
// Upstream type B socket (0, 200, 121, 73), opening to the left at the board edge.

#declare BZ = 236.5;
union {
  difference {
    object { Round_Box(<-2, 0.5, BZ - 31.5>, <117, 55, BZ + 31.5>, 3, yes) }
    // the opening in the front face
    box { <-3, 8, BZ - 24>, <10, 46, BZ + 24> }
    // the latch springs: tongues cut into the top near the front
    box { <16, 50, BZ - 20>, <40, 60, BZ - 18.5> }
    box { <16, 50, BZ - 11.5>, <40, 60, BZ - 10> }
    box { <16, 50, BZ + 10>, <40, 60, BZ + 11.5> }
    box { <16, 50, BZ + 18.5>, <40, 60, BZ + 20> }
    box { <38.5, 50, BZ - 20>, <40, 60, BZ - 10> }
    box { <38.5, 50, BZ + 10>, <40, 60, BZ + 20> }
    texture { T_Nickel }
  }
  // the tongues pressed inward a little, catching the light differently
  box { <16.5, 53.4, BZ - 18.4>, <38.4, 54.4, BZ - 11.6> rotate z * 1.5 texture { T_NickelDark } }
  box { <16.5, 53.4, BZ + 11.6>, <38.4, 54.4, BZ + 18.4> rotate z * 1.5 texture { T_NickelDark } }
  // embossed stiffening ribs along the top
  object { Round_Box(<52, 54.5, BZ - 13>, <104, 56.2, BZ - 9>, 0.7, yes) texture { T_Nickel } }
  object { Round_Box(<52, 54.5, BZ + 9>, <104, 56.2, BZ + 13>, 0.7, yes) texture { T_Nickel } }
  // the seam where the shell is folded together, and a stamped window over the contacts
  box { <44, 55, BZ - 0.4>, <117, 55.25, BZ + 0.4> texture { T_NickelDark } }
  // the insulator seen through the opening
  box { <0, 10, BZ - 22>, <30, 44, BZ + 22> texture { T_BlackPlastic } }
  // soldering legs at the sides and the back
  box { <70, 0, BZ - 34>, <80, 8, BZ - 31.5> texture { T_Nickel } }
  box { <70, 0, BZ + 31.5>, <80, 8, BZ + 34> texture { T_Nickel } }
  sphere { <75, 0, BZ - 34>, 5 scale <1, 0.5, 1> translate <0, 0, 0> texture { T_Tin } }
  sphere { <75, 0, BZ + 34>, 5 scale <1, 0.5, 1> texture { T_Tin } }
}

// The alternative upstream connector (32, 136, 51, 26): a 4-way socket above the type B.
// (right of the rectangle's middle by a pixel and a half: its top leans left in the picture)
JstSocket(59, 149, 4)

// The power LED (0, 100, 97, 32) with its resistor.
Led3mm(23, 116, rgb <0.25, 1.0, 0.3>, true)
Res0603(22, 172, 90)

// ---------------------------------------------------------------------------------------------
// The DC jack (0, 392, 97, 68): a black barrel jack, its opening to the left at the edge.

#declare JZ = 426;
union {
  difference {
    union {
      object { Round_Box(<2, 0.5, JZ - 28>, <92, 38, JZ + 28>, 1.4, yes) }
      // the rounded front part over the barrel
      intersection {
        cylinder { <2, 30, JZ>, <62, 30, JZ>, 27.5 }
        box { <2, 0, JZ - 28>, <62, 60, JZ + 28> }
      }
      // the moulded step at the back
      object { Round_Box(<62, 30, JZ - 24>, <90, 46, JZ + 24>, 2, yes) }
    }
    // the barrel opening
    cylinder { <-1, 30, JZ>, <30, 30, JZ>, 16 }
    // a few moulding details on top
    box { <68, 45, JZ - 20>, <86, 47, JZ - 15> }
    box { <68, 45, JZ + 15>, <86, 47, JZ + 20> }
    texture { T_BlackPlastic }
  }
  cylinder { <4, 30, JZ>, <30, 30, JZ>, 4.5 texture { T_Nickel } }
  // the soldering tabs behind and beside it
  box { <90, 0, JZ - 6>, <97, 16, JZ + 6> texture { T_Nickel } }
  sphere { <94, 0, JZ>, 6 scale <1, 0.5, 1> texture { T_Tin } }
  box { <40, 0, JZ + 27>, <54, 10, JZ + 31> texture { T_Nickel } }
  sphere { <47, 0, JZ + 31>, 5 scale <1.2, 0.5, 1> texture { T_Tin } }
}

// Regulator (SOT-223) with its capacitors, and the bulk capacitor on the input.
union {
  object { Round_Box(<-16, 0.6, -9>, <16, 8, 9>, 0.8, yes) texture { T_Epoxy } }
  // the wide tab
  box { <-7.5, 0, -16>, <7.5, 1.2, -9> texture { T_Tin } }
  box { <-7.5, 1, -11>, <7.5, 3.5, -9> texture { T_Tin } }
  #for (I, -1, 1)
    object { GullLead(6, 3.5, 3.5) rotate y * -90 translate <I * 11.5, 0, 9> }
  #end
  #local T = text { ttf FontBook "AMS1117" 0.1, 0 }
  object { T translate <-(min_extent(T).x + max_extent(T).x) / 2, -0.36, 0> scale <4.2, 5, 1>
           rotate -90 * x translate <0, 8, -1> texture { T_Marking } }
  #local T = text { ttf FontBook "3.3" 0.1, 0 }
  object { T translate <-(min_extent(T).x + max_extent(T).x) / 2, -0.36, 0> scale <4.2, 5, 1>
           rotate -90 * x translate <0, 8, 5> texture { T_Marking } }
  translate <192, 0, 416>
}
Cap0805(166, 396, 90)
Cap0805(222, 432, 90)
Cap0805(236, 432, 90)

// Electrolytic capacitors: aluminium cans seen from above with the scored vent.
#macro Elco(X, Z, R, H)
  ElcoOutline(X, Z, R)
  union {
    // the black sleeve and its rolled-in top edge
    difference {
      cylinder { <0, 0.5, 0>, <0, H, 0>, R }
      cylinder { <0, H - 3, 0>, <0, H + 1, 0>, R - 2.2 }
      texture { T_BlackPlastic }
    }
    torus { R - 1.4, 1.4 translate <0, H - 1.2, 0> texture { T_BlackPlastic } }
    // the aluminium top with its cross-shaped vent
    difference {
      cylinder { <0, H - 3.5, 0>, <0, H - 1.6, 0>, R - 2 }
      box { <-R, H - 2.1, -0.5>, <R, H, 0.5> rotate y * 45 }
      box { <-R, H - 2.1, -0.5>, <R, H, 0.5> rotate y * -45 }
      texture { T_Aluminium }
    }
    // the minus stripe printed on the sleeve shows as a grey band on the rim
    intersection {
      torus { R - 1.4, 1.45 translate <0, H - 1.2, 0> }
      box { <-R - 3, 0, -R * 0.45>, <-R * 0.6, H + 3, R * 0.45> }
      texture { pigment { srgb 0.6 } finish { ambient 0.06 diffuse 0.6 specular 0.2 } }
    }
    translate <X, 0, Z>
  }
#end
Elco(158, 486, 21, 54)
Elco(380, 446, 15, 42)

// Test points, the ferrite bead and ESD protection on the upstream port, and the serial label.
#macro TestPoint(X, Z)
  cylinder { <X, 0, Z>, <X, 0.6, Z>, 4.2 texture { T_Gold } }
  difference {
    cylinder { <X, 0.3, Z>, <X, 0.35, Z>, 6.2 }
    cylinder { <X, 0, Z>, <X, 1, Z>, 5.2 }
    texture { T_Silk }
  }
#end
TestPoint(150, 300) SilkText("TP1", 150, 314, 7, 0.9)
TestPoint(180, 300) SilkText("TP2", 180, 314, 7, 0.9)
Chip(140, 262, 10, 6, 3.5, 0, T_Epoxy)
Cap0805(140, 280, 0)
union {
  box { <0, 0, 0>, <74, 0.5, 26> texture { pigment { srgb <0.95, 0.95, 0.93> } finish { ambient 0.1 diffuse 0.8 specular 0.1 roughness 0.05 } } }
  #for (I, 0, 33)
    #local W = mod(I * 7, 3) * 0.45 + 0.55;
    box { <5 + I * 1.9, 0.5, 3.5>, <5 + I * 1.9 + W, 0.55, 14> texture { pigment { rgb 0.02 } finish { ambient 0 diffuse 0.6 } } }
  #end
  #local T = text { ttf FontBook "S/N 4410-0217" 0.05, 0 }
  object { T translate <-(min_extent(T).x + max_extent(T).x) / 2, 0, 0> scale <5.2, 6, 1>
           rotate -90 * x translate <37, 0.5, 22.5> texture { pigment { rgb 0.02 } finish { ambient 0 diffuse 0.6 } } }
  rotate y * -2
  translate <30, 0, 312>
}

// ---------------------------------------------------------------------------------------------
// Hub controller (QFP-48), crystal, configuration memory and passives.

#declare IC = <300, 252>;
union {
  object { Round_Box(<-20, 0.8, -20>, <20, 7, 20>, 0.8, yes) texture { T_Epoxy } }
  #for (I, 0, 11)
    #local D = -15.125 + I * 2.75;
    object { GullLead(7, 1.3, 3.5) translate <20, 0, D> }
    object { GullLead(7, 1.3, 3.5) rotate y * 180 translate <-20, 0, D> }
    object { GullLead(7, 1.3, 3.5) rotate y * -90 translate <D, 0, 20> }
    object { GullLead(7, 1.3, 3.5) rotate y * 90 translate <D, 0, -20> }
  #end
  // pin 1 dimple and the laser marking
  cylinder { <-15, 6.8, -15>, <-15, 7.05, -15>, 1.8 pigment { rgb 0.02 } finish { ambient 0 diffuse 0.3 specular 0.5 } }
  #local T = text { ttf FontBook "USB2514B" 0.1, 0 }
  object { T translate <-(min_extent(T).x + max_extent(T).x) / 2, -0.36, 0> scale <5.0, 5.6, 1>
           rotate -90 * x translate <0, 7, -5> texture { T_Marking } }
  #local T = text { ttf FontBook "i/M2 1837" 0.1, 0 }
  object { T translate <-(min_extent(T).x + max_extent(T).x) / 2, -0.36, 0> scale <4.0, 4.6, 1>
           rotate -90 * x translate <0, 7, 4> texture { T_Marking } }
  #local T = text { ttf FontBook "MCHP" 0.1, 0 }
  object { T translate <-(min_extent(T).x + max_extent(T).x) / 2, -0.36, 0> scale <4.0, 4.6, 1>
           rotate -90 * x translate <0, 7, 12> texture { T_Marking } }
  translate <IC.u, 0, IC.v>
}
// the controller's outline corner mark on the silkscreen
SilkLine(<266, 218>, <274, 218>, 1.2)
SilkLine(<266, 218>, <266, 226>, 1.2)

// Crystal: an HC-49 can on its base, with its two load capacitors.
union {
  object { Round_Box(<-29, 0.4, -12>, <29, 3, 12>, 1.5, yes) texture { T_BlackPlastic } }
  object { superellipsoid { <0.25, 0.35> } scale <27, 9, 10.5> translate <0, 11.2, 0> texture { T_Nickel } }
  box { <-33, 0, -2.4>, <-27, 1.2, 2.4> texture { T_Tin } }
  box { <27, 0, -2.4>, <33, 1.2, 2.4> texture { T_Tin } }
  translate <IC.u, 0, 330>
}
Cap0603(252, 322, 90)
Cap0603(348, 322, 90)

// Decoupling capacitors and resistors round the controller.
Cap0603(258, 214, 0)
Cap0603(342, 214, 90)
Cap0603(258, 290, 0)
Cap0603(342, 290, 0)
Res0603(248, 256, 90)
Res0603(236, 256, 90)
Res0603(356, 300, 90)
Res0603(370, 300, 90)
Cap0805(276, 194, 0)
Res0603(324, 194, 0)

// the configuration memory
Soic8(190, 150, 0, "24C02")
Cap0603(190, 124, 0)
Res0603(218, 140, 90)
Res0603(230, 140, 90)

// ---------------------------------------------------------------------------------------------
// The four downstream ports on the right edge: type A sockets, their alternative pin headers,
// power switches and green port-power LEDs.

#macro UsbA(Z)
  union {
    difference {
      object { Round_Box(<481, 0.5, Z - 36>, <603, 35, Z + 36>, 2.6, yes) }
      // the opening (off the picture at the right)
      box { <596, 6, Z - 31>, <610, 30, Z + 31> }
      // spring tongues in the top near the mouth
      box { <548, 30, Z - 22>, <576, 40, Z - 20.8> }
      box { <548, 30, Z - 13.2>, <576, 40, Z - 12> }
      box { <548, 30, Z + 12>, <576, 40, Z + 13.2> }
      box { <548, 30, Z + 20.8>, <576, 40, Z + 22> }
      box { <546.8, 30, Z - 22>, <548, 40, Z - 12> }
      box { <546.8, 30, Z + 12>, <548, 40, Z + 22> }
      // two square windows over the contacts
      box { <512, 30, Z - 6>, <520, 40, Z - 2> }
      box { <512, 30, Z + 2>, <520, 40, Z + 6> }
      texture { T_Nickel }
    }
    box { <548.5, 33.4, Z - 20.6>, <576, 34.4, Z - 13.4> rotate z * -1.5 texture { T_NickelDark } }
    box { <548.5, 33.4, Z + 13.4>, <576, 34.4, Z + 20.6> rotate z * -1.5 texture { T_NickelDark } }
    box { <511, 2, Z - 7>, <521, 33, Z + 7> texture { T_BlackPlastic } }
    // the flared lip round the mouth
    object { Round_Box(<596, 0.5, Z - 37.5>, <603, 37, Z + 37.5>, 1.2, yes) texture { T_Nickel } }
    // the rear flap folded down and the seam
    box { <481, 12, Z - 30>, <483, 34, Z + 30> texture { T_NickelDark } }
    box { <485, 34.9, Z - 0.35>, <596, 35.1, Z + 0.35> texture { T_NickelDark } }
    // soldering legs at the sides
    box { <506, 0, Z - 38.5>, <516, 7, Z - 36> texture { T_Nickel } }
    box { <506, 0, Z + 36>, <516, 7, Z + 38.5> texture { T_Nickel } }
    box { <560, 0, Z - 38.5>, <570, 7, Z - 36> texture { T_Nickel } }
    box { <560, 0, Z + 36>, <570, 7, Z + 38.5> texture { T_Nickel } }
    #for (L, 0, 1)
      sphere { <0, 0, 0>, 1 scale <5, 2.5, 3> translate <511 + L * 54, 0, Z - 38.5> texture { T_Tin } }
      sphere { <0, 0, 0>, 1 scale <5, 2.5, 3> translate <511 + L * 54, 0, Z + 38.5> texture { T_Tin } }
    #end
  }
#end

#declare LedZ = array[4] { 58, 164, 270, 378 }
#for (I, 0, 3)
  #local Z = PortZ[I];
  UsbA(Z)
  // the alternative connector: a 1 x 4 header beside the socket
  object { PinHeader(0, 0, 4, 1) rotate y * 90 translate <459, 0, Z> }
  SilkLine(<451, Z - 27>, <467, Z - 27>, 1.2)
  // the power switch and its capacitor
  Sot23_5(414, Z + (I = 0 ? 20 : -26), 0)
  Cap0603(396, Z + (I = 0 ? 20 : -26), 90)
  // the port-power LED and its resistor
  Led3mm(588, LedZ[I], rgb <0.25, 1.0, 0.3>, true)
  Res0603(560, LedZ[I], 0)
#end

// ---------------------------------------------------------------------------------------------
// Bottom edge: the four red fault LEDs (276, 508, 77, 26) and the header for external LEDs
// (359, 501, 128, 33).

#for (I, 0, 3)
  Led1206(287.5 + I * 18, 521, rgb <1.0, 0.1, 0.08>)
#end
// (3 pixels above the rectangle's middle: the tall pins lean down in the picture)
PinHeader(423, 514.5, 8, 2)
