#include "toolkit/widgets/MessageBoxForm.h"

#include <algorithm>

#include "toolkit/controls/Application.h"
#include "toolkit/controls/GraphicControl.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/graphics/FontEngine.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/Label.h"
#include "toolkit/widgets/MessageIcons.h"

namespace {

// The box's measures, in the spirit of the platform's own boxes at 96 dpi.
constexpr int Margin = 12;        // around the contents
constexpr int IconGap = 14;       // between the icon and the text
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 23;
constexpr int ButtonGap = 6;
constexpr int ButtonsAbove = 16;  // between the contents and the buttons
constexpr int CloseBoxRoom = 16 + 2 + 8;  // the caption's close box, its margin and some air

// The platform's answers that Messages.h does not name.
constexpr int IdAbort = 3;
constexpr int IdIgnore = 5;
constexpr uint32_t TypeAbortRetryIgnore = 2;
constexpr uint32_t TypeYesNoCancel = 3;
constexpr uint32_t DefButton3 = 0x200;

// The icon beside the text.
class TMessageIconView : public TGraphicControl {
 public:
  T_CLASS(TMessageIconView, TGraphicControl)
  TMessageIconView(TComponent* AOwner, uint32_t Flags) : TGraphicControl(AOwner), FFlags(Flags) {
    StoreSize(MessageIconSize, MessageIconSize);
  }

 protected:
  void Paint() override { DrawMessageIcon(Canvas(), 0, 0, FFlags); }

 private:
  uint32_t FFlags;
};

}  // namespace

TMessageForm::TMessageForm(TComponent* AOwner, const std::string& Text, const std::string& Caption, uint32_t Flags)
    : TForm(AOwner), FFlags(Flags) {
  SetBorderStyle(bsDialog);
  SetFormStyle(fsStayOnTop);
  SetPosition(poDesigned);  // placed here, once its size is known
  SetCaption(Caption);
  AddButtons();
  Arrange(Text);
}

void TMessageForm::AddButtons() {
  struct TChoice {
    const char* Caption;
    int Answer;
  };
  std::vector<TChoice> Choices;
  int CancelAnswer = 0;
  switch (FFlags & MB_TYPEMASK) {
    case MB_OKCANCEL:
      Choices = {{"OK", IDOK}, {"Cancel", IDCANCEL}};
      CancelAnswer = IDCANCEL;
      break;
    case TypeAbortRetryIgnore:
      Choices = {{"&Abort", IdAbort}, {"&Retry", IDRETRY}, {"&Ignore", IdIgnore}};
      break;
    case TypeYesNoCancel:
      Choices = {{"&Yes", IDYES}, {"&No", IDNO}, {"Cancel", IDCANCEL}};
      CancelAnswer = IDCANCEL;
      break;
    case MB_YESNO:
      Choices = {{"&Yes", IDYES}, {"&No", IDNO}};
      break;
    case MB_RETRYCANCEL:
      Choices = {{"&Retry", IDRETRY}, {"Cancel", IDCANCEL}};
      CancelAnswer = IDCANCEL;
      break;
    default:
      // A lone OK also answers Escape and the close box.
      Choices = {{"OK", IDOK}};
      CancelAnswer = IDOK;
      break;
  }
  for (const TChoice& Choice : Choices) {
    auto* B = new TButton(this);
    B->SetCaption(Choice.Caption);
    B->SetModalResult(Choice.Answer);
    B->SetCancel(Choice.Answer == CancelAnswer);
    B->SetBounds(0, 0, ButtonWidth, ButtonHeight);
    B->SetParent(this);
    FButtons.push_back(B);
  }
  const uint32_t Def = FFlags & MB_DEFMASK;
  if (Def == MB_DEFBUTTON2 && FButtons.size() >= 2) FDefaultIndex = 1;
  else if (Def == DefButton3 && FButtons.size() >= 3) FDefaultIndex = 2;
  DefaultChoice()->SetDefault(true);
  SetActiveControl(DefaultChoice());
}

void TMessageForm::Arrange(const std::string& Text) {
  const TRect Work = Screen ? Screen->WorkAreaRect() : TRect{0, 0, 1024, 768};
  const int ScreenWidth = Screen && Screen->Width() > 0 ? Screen->Width() : Work.Width();
  const bool Icon = HasMessageIcon(FFlags);
  const int TextLeft = Margin + (Icon ? MessageIconSize + IconGap : 0);

  // The text: as wide as its longest line, up to two thirds of the screen, then wrapped.
  FText = new TLabel(this);
  FText->SetShowAccelChar(false);  // a message shows its ampersands
  FText->SetCaption(Text);
  const int MaxTextWidth = std::max(100, ScreenWidth * 2 / 3 - TextLeft - Margin);
  const int Natural = FText->TextSize(0).cx;
  FText->SetWordWrap(true);
  const int TextWidth = std::min(FText->TextSize(std::min(Natural, MaxTextWidth)).cx, MaxTextWidth);
  FText->SetBounds(TextLeft, Margin, std::max(1, TextWidth), 0);
  FText->SetParent(this);
  int TextHeight = FText->Height();
  // A text too long for the screen is cut, not let run off it.
  const int Chrome = 2 * FrameWidth() + CaptionHeight();
  const int MaxTextHeight = std::max(13, Work.Height() - Chrome - 2 * Margin - ButtonsAbove - ButtonHeight);
  if (TextHeight > MaxTextHeight) {
    FText->SetAutoSize(false);
    FText->SetHeight(MaxTextHeight);
    TextHeight = MaxTextHeight;
  }

  int ContentBottom = Margin + TextHeight;
  if (Icon) {
    FIconRect = Bounds(Margin, Margin, MessageIconSize, MessageIconSize);
    auto* View = new TMessageIconView(this, FFlags);
    View->SetBounds(FIconRect.Left, FIconRect.Top, MessageIconSize, MessageIconSize);
    View->SetParent(this);
    // A short text sits level with the middle of the icon.
    if (TextHeight < MessageIconSize) FText->SetTop(Margin + (MessageIconSize - TextHeight) / 2);
    ContentBottom = std::max(FIconRect.Bottom, FText->Top() + TextHeight);
  }

  const int N = (int)FButtons.size();
  const int ButtonsWidth = N * ButtonWidth + (N - 1) * ButtonGap;
  TFont CaptionFont;
  CaptionFont.SetStyle({fsBold});
  const int CaptionWidth = TextExtent(CaptionFont, Caption()).cx + CloseBoxRoom + 2 * Margin;
  const int ClientW = std::min(std::max({TextLeft + TextWidth + Margin, ButtonsWidth + 2 * Margin, CaptionWidth}),
                               std::max(Work.Width() - 2 * FrameWidth(), ButtonsWidth + 2 * Margin));
  const int ButtonTop = ContentBottom + ButtonsAbove;
  int X = (ClientW - ButtonsWidth) / 2;
  for (TButton* B : FButtons) {
    B->SetBounds(X, ButtonTop, ButtonWidth, ButtonHeight);
    X += ButtonWidth + ButtonGap;
  }
  SetClientSize(ClientW, ButtonTop + ButtonHeight + Margin);

  // Centred on the main form when it shows, else on the work area; kept inside the work area.
  TRect Around = Work;
  if (Application)
    if (TForm* Main = Application->MainForm(); Main && Main != this && Main->Visible()) Around = Main->BoundsRect();
  int L = Around.Left + (Around.Width() - Width()) / 2;
  int T = Around.Top + (Around.Height() - Height()) / 2;
  L = std::max(Work.Left, std::min(L, Work.Right - Width()));
  T = std::max(Work.Top, std::min(T, Work.Bottom - Height()));
  SetBounds(L, T, Width(), Height());
}

int TMessageForm::AnswerFor(int ModalResult) const {
  for (const TButton* B : FButtons)
    if (B->ModalResult() == ModalResult) return ModalResult;
  for (const TButton* B : FButtons)
    if (B->Cancel()) return B->ModalResult();
  return FButtons.back()->ModalResult();
}

int TMessageForm::Execute() { return AnswerFor(ShowModal()); }

void TMessageForm::WndProc(TMessage& Message) {
  if (Message.Msg == WM_CLOSE) {
    // The close box is the Cancel button; a box without one cannot be closed that way.
    if (TButtonBase* B = CancelButton()) B->Click();
    return;
  }
  TForm::WndProc(Message);
}

int ShowMessageBox(const std::string& Text, const std::string& Caption, uint32_t Flags) {
  return Application ? Application->MessageBox(Text, Caption, Flags) : 0;
}

std::string TMessageForm::AccessibleDescription() const { return FText ? FText->AccessibleName() : std::string(); }
