// A small board on a maximised main window: two linked rings A and B ("USB &Downstream"), a
// third ring C ("DC &Power") that is the tour's first ring, their panels, and a main menu.
#pragma once
#include <gtest/gtest.h>

#include <sstream>

#include "../toolkit/HeadlessFixture.h"
#include "boardview/SetupCtrls.h"
#include "toolkit/controls/MessageLog.h"
#include "toolkit/widgets/Menus.h"

// A 600 x 540 picture with a pattern, so every ring has a different background.
inline std::unique_ptr<TBitmap> PatternPicture(int W = 600, int H = 540) {
  auto B = std::make_unique<TBitmap>(W, H);
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) B->SetPixel(X, Y, RGB(uint8_t(X * 7 + Y), uint8_t(Y * 3), uint8_t((X ^ Y) & 0xFF)));
  return B;
}

class BoardTest : public HeadlessTest {
 protected:
  BoardTest() = default;
  explicit BoardTest(std::vector<TMonitor> Monitors) : HeadlessTest(std::move(Monitors)) {}
  void SetUp() override {
    Main = App->CreateForm<TForm>();
    Main->SetName("MainForm");
    Main->SetCaption("Setup");
    Main->SetBounds(304, 76, 928, 818);
    Main->SetColor(clWhite);
    Main->SetAlign(alClient);
    Menu = new TMainMenu(Main);
    Menu->SetName("MainMenu1");
    for (const char* Caption : {"&File", "&Help"}) {
      auto* Item = new TMenuItem(Main);
      Item->SetCaption(Caption);
      Menu->Items()->Add(Item);
    }
    Main->SetMenu(Menu);
    Main->SetWindowState(wsMaximized);

    Board = new TBoardImage(Main);
    Board->SetName("BoardImage1");
    Board->SetBounds(150, 98, 600, 540);
    Board->SetParent(Main);
    Board->Picture().SetGraphic(PatternPicture());

    PanelAB = MakePanel("USBDownstreamPanel", 760, 368, 177, 9, "Each downstream port has a socket.");
    PanelC = MakePanel("DCINPanel", -48, 464, 177, 65, "Power comes in here.");
    C = MakeRing("DCINHighlight", 0, 392, 97, 68, "DC &Power", PanelC);
    A = MakeRing("USBDownstreamHighlight0", 478, 68, 122, 84, "USB &Downstream", PanelAB);
    B = MakeRing("USBDownstreamHighlight1", 478, 176, 122, 84, "USB &Downstream", PanelAB);
    Board->SetFirst(C);
    Board->SetMenu(Menu);
    Main->Show();
    Settle();
    // The mouse starts on the photograph, away from every ring.
    MoveTo(OnBoard());
  }

  TRadioPanel* MakePanel(const char* Name, int L, int T, int W, int H, const char* Text) {
    auto* P = new TRadioPanel(Main);
    P->SetName(Name);
    P->SetBounds(L, T, W, H);
    P->Lines().Add(Text);
    P->SetParent(Main);
    return P;
  }

  TBoardHighlight* MakeRing(const char* Name, int L, int T, int W, int H, const char* Title, TRadioPanel* Panel,
                            THighlightType Type = htOptions) {
    auto* R = new TBoardHighlight(Main);
    R->SetName(Name);
    R->SetBounds(L, T, W, H);
    R->SetHighlightType(Type);
    R->SetParent(Board);
    R->SetRadioPanel(Panel);
    R->SetTitle(Title);
    return R;
  }

  TPoint Centre(TControl* C) { return C->ClientToScreen({C->Width() / 2, C->Height() / 2}); }
  TPoint OnBoard() { return Board->ClientToScreen({300, 300}); }
  void MoveTo(TPoint P) { HeadlessTest::MoveTo(P.X, P.Y); }
  void ClickOn(TPoint P) { ClickAt(P.X, P.Y); }

  // The popup of the USB Downstream group (built by A or B), or null.
  TPopupForm* GroupPopup() const { return A->Popup() ? A->Popup() : B->Popup(); }

  // Every ring shows the look its flags choose, on the form's surface.
  void ExpectLooksFollowFlags() {
    Settle();
    for (TBoardHighlight* R : {A, B, C}) {
      if (!R->Prepared()) continue;
      const TBitmap& Look = R->CurrentLook();
      TPoint O = R->SurfaceOrigin();
      int Mismatch = 0;
      for (int Y = 0; Y < R->Height(); ++Y)
        for (int X = 0; X < R->Width(); ++X)
          if (Main->PresentedPicture()->GetPixel(O.X + X, O.Y + Y) != Look.GetPixel(X, Y)) ++Mismatch;
      EXPECT_EQ(Mismatch, 0) << R->Name() << " does not show the look of its flags";
    }
  }

  TForm* Main = nullptr;
  TMainMenu* Menu = nullptr;
  TBoardImage* Board = nullptr;
  TRadioPanel* PanelAB = nullptr;
  TRadioPanel* PanelC = nullptr;
  TBoardHighlight* A = nullptr;
  TBoardHighlight* B = nullptr;
  TBoardHighlight* C = nullptr;
};

// One expected entry of a message sequence. WParam -1 matches any value.
struct TExpected {
  std::string Receiver;
  uint32_t Msg;
  int64_t WParam = -1;
  TDelivery How = dkSent;
};

inline std::string Describe(const std::string& Receiver, uint32_t Msg, int64_t W, TDelivery How) {
  static const char* Kinds[] = {"sent", "posted", "direct"};
  std::ostringstream S;
  S << Receiver << " " << MessageName(Msg) << " w=" << (W < 0 ? std::string("*") : std::to_string(W)) << " "
    << Kinds[How];
  return S.str();
}

// Compares the log with the table; on a mismatch prints both sequences side by side.
inline void ExpectSequence(const TMessageLog& Log, const std::vector<TExpected>& Want, const std::string& Scenario) {
  const auto& Got = Log.Entries();
  bool Same = Got.size() == Want.size();
  for (size_t I = 0; Same && I < Got.size(); ++I)
    Same = Got[I].ReceiverName == Want[I].Receiver && Got[I].Msg == Want[I].Msg &&
           (Want[I].WParam < 0 || int64_t(Got[I].WParam) == Want[I].WParam) && Got[I].How == Want[I].How;
  if (Same) return;
  std::ostringstream S;
  S << "Scenario: " << Scenario << "\n";
  size_t N = std::max(Got.size(), Want.size());
  for (size_t I = 0; I < N; ++I) {
    std::string L = I < Want.size() ? Describe(Want[I].Receiver, Want[I].Msg, Want[I].WParam, Want[I].How) : "";
    std::string R = I < Got.size() ? Describe(Got[I].ReceiverName, Got[I].Msg, Got[I].WParam, Got[I].How) : "";
    S << (L == R ? "   " : "!! ") << L << std::string(L.size() < 44 ? 44 - L.size() : 1, ' ') << "| " << R << "\n";
  }
  ADD_FAILURE() << S.str();
}
