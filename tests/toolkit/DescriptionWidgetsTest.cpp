// A window description made of the standard widgets: the registrations of the widgets layer
// create them, give them their settings, build the menu tree and attach it to the form.
#include <gtest/gtest.h>

#include <map>

#include "HeadlessFixture.h"
#include "toolkit/controls/RegisterControls.h"
#include "toolkit/core/ClassRegistry.h"
#include "toolkit/core/Description.h"
#include "toolkit/core/Exceptions.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/Image.h"
#include "toolkit/widgets/Label.h"
#include "toolkit/widgets/Memo.h"
#include "toolkit/widgets/Menus.h"
#include "toolkit/widgets/RegisterWidgets.h"

namespace {

class TWidgetsForm : public TForm {
 public:
  T_CLASS(TWidgetsForm, TForm)
  explicit TWidgetsForm(TComponent* Owner) : TForm(Owner) {}
  // Keeps the sender's name, so a test can tell which item the click came from and not merely that
  // the handler ran.
  void Exit2Click(TObject* Sender) { Clicked = static_cast<TComponent*>(Sender)->Name(); }
  std::string Clicked;
};

// A BMP of two pixels, blue then red, in 24 bits a pixel (rows padded to four bytes).
std::vector<uint8_t> TwoPixelBmp() {
  // The sizes depend on each other. Two pixels of 3 bytes are 6, padded to a row of 8; the pixels
  // start at 14 + 40 = 54, and the whole file has 54 + 8 = 62 bytes. Changing the width or the
  // depth means changing all of these.
  std::vector<uint8_t> B = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
                            40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0,  // size, width, height, planes, bits
                            0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                            0xFF, 0, 0, 0, 0, 0xFF, 0, 0};
  return B;
}

// Menu names MainMenu1 before it is declared, so attaching it has to wait until the menu exists.
// Nesting under MainMenu1 and File1 is what gives the menu tree its shape.
const char* const WidgetsDescription = R"(object MainForm: TWidgetsForm
  Menu = MainMenu1
  object Label1: TLabel
    Caption = '&Port'
    Color = clYellow
    Layout = tlCenter
  end
  object Memo1: TMemo
    Lines = (
      'The "upstream" USB port has a USB type B socket,' +
        ' and an alternate connector.'
      'Second')
    ReadOnly = True
    ScrollBars = ssVertical
  end
  object Button1: TButton
    Caption = 'OK'
    Default = True
    ModalResult = 1
  end
  object Image1: TImage
    Picture = resource 'dot.bmp'
    Stretch = True
  end
  object MainMenu1: TMainMenu
    object File1: TMenuItem
      Caption = '&File'
      object Exit2: TMenuItem
        Caption = '&Exit'
        OnClick = Exit2Click
      end
    end
    object Help1: TMenuItem
      Caption = '&Help'
      Enabled = False
    end
  end
end
)";

class DescriptionWidgetsTest : public HeadlessTest {
 protected:
  DescriptionWidgetsTest() {
    // Both layers are needed: the form's own settings come from the toolkit's registrations, and
    // the labels, memos, buttons, images and menus from those of the widgets.
    RegisterToolkitClasses(Registry);
    RegisterWidgetClasses(Registry);
    // No fields are registered for this form, so the tests look components up by name with Find.
    Registry.RegisterMethod<TWidgetsForm>("Exit2Click", &TWidgetsForm::Exit2Click);
    Bmp = TwoPixelBmp();
  }

  std::unique_ptr<TWidgetsForm> Read(std::string_view Text) {
    auto Form = std::make_unique<TWidgetsForm>(nullptr);
    // The result points into Bmp, which is filled in the constructor and must stay unchanged while
    // reading. Any other name is answered with null, meaning that there is no such resource.
    ReadDescription(Registry, Form.get(), Text, [this](const std::string& Name) -> std::pair<const uint8_t*, size_t> {
      if (Name == "dot.bmp") return {Bmp.data(), Bmp.size()};
      return {nullptr, 0};
    });
    return Form;
  }

  template <class T>
  static T* Find(const TComponent* Owner, const std::string& Name) {
    // Gives null both for a missing component and for one of another class.
    T* Result = dynamic_cast<T*>(Owner->FindComponent(Name));
    // This does not stop the test, since gtest's ASSERT macros cannot be used in a function that
    // returns a value. Callers therefore assert the pointers themselves before using them.
    EXPECT_NE(Result, nullptr) << Name;
    return Result;
  }

  TClassRegistry Registry;
  std::vector<uint8_t> Bmp;
};

TEST_F(DescriptionWidgetsTest, TheMenuTreeIsBuiltAndAttachedToTheForm) {
  auto Form = Read(WidgetsDescription);
  auto* Menu = Find<TMainMenu>(Form.get(), "MainMenu1");
  auto* File1 = Find<TMenuItem>(Form.get(), "File1");
  auto* Exit2 = Find<TMenuItem>(Form.get(), "Exit2");
  auto* Help1 = Find<TMenuItem>(Form.get(), "Help1");
  ASSERT_TRUE(Menu && File1 && Exit2 && Help1);
  EXPECT_EQ(static_cast<TFormMenu*>(Form->Menu()), static_cast<TFormMenu*>(Menu));
  // Items() is the item at the top of the tree, which holds the entries of the bar. Its count is 2
  // because Exit2 belongs to File1 and is not counted here.
  ASSERT_EQ(Menu->Items()->Count(), 2);
  EXPECT_EQ(Menu->Items()->Items(0), File1);
  EXPECT_EQ(Menu->Items()->Items(1), Help1);
  ASSERT_EQ(File1->Count(), 1);
  EXPECT_EQ(File1->Items(0), Exit2);
  EXPECT_EQ(Exit2->Caption(), "&Exit");
  EXPECT_FALSE(Help1->Enabled());
  // Goes through the item's own Click instead of calling the event directly, so it also shows that
  // the item passes itself as the sender.
  Exit2->Click();
  EXPECT_EQ(Form->Clicked, "Exit2");
}

TEST_F(DescriptionWidgetsTest, WidgetsTakeTheirSettings) {
  auto Form = Read(WidgetsDescription);
  auto* Label = Find<TLabel>(Form.get(), "Label1");
  auto* Memo = Find<TMemo>(Form.get(), "Memo1");
  auto* Button = Find<TButton>(Form.get(), "Button1");
  auto* Image = Find<TImage>(Form.get(), "Image1");
  ASSERT_TRUE(Label && Memo && Button && Image);

  EXPECT_EQ(Label->Parent(), Form.get());
  EXPECT_EQ(Label->Caption(), "&Port");
  EXPECT_EQ(Label->Color(), clYellow);
  EXPECT_FALSE(Label->ParentColor());  // the label's own colour setter ran
  EXPECT_EQ(Label->Layout(), tlCenter);

  // The "+" after the first literal joins it with the next, so three literals in the text make two
  // lines in the memo.
  EXPECT_EQ(Memo->Lines().Lines(),
            (std::vector<std::string>{"The \"upstream\" USB port has a USB type B socket, and an alternate connector.", "Second"}));
  EXPECT_TRUE(Memo->ReadOnly());
  EXPECT_EQ(Memo->ScrollBars(), ssVertical);

  EXPECT_EQ(Button->Caption(), "OK");
  EXPECT_TRUE(Button->Default());
  // The text gives the plain number 1, which must equal the named result.
  EXPECT_EQ(Button->ModalResult(), mrOk);

  // A size of 2 by 1 shows that the resource was decoded as a picture and not merely stored.
  EXPECT_EQ(Image->Picture().Width(), 2);
  EXPECT_EQ(Image->Picture().Height(), 1);
  EXPECT_TRUE(Image->Stretch());
}

TEST_F(DescriptionWidgetsTest, MenuItemsBelongInMenusOnly) {
  try {
    Read("object F: TWidgetsForm\n  object Label1: TLabel\n    object Item1: TMenuItem\n    end\n  end\nend");
    // Reached only when the description was accepted, since Read would otherwise have left the
    // block by its exception.
    FAIL() << "a menu item inside a label was taken";
  } catch (const EReadError& E) {
    EXPECT_STREQ(E.what(), "Description line 3: Label1: TLabel cannot hold Item1: TMenuItem");
  }
}

}  // namespace
