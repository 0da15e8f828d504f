// TMainForm: the program's one main window, built from its description (MainForm.desc): the
// board picture with its rings, the hidden explanation panels, the menu and the setup assistant.
// Its own code is the File, Exit command and the three handlers that reach the assistant.
#pragma once
#include <string_view>

#include "toolkit/controls/Form.h"
#include "toolkit/core/Description.h"

// The compiled-in resource the description's board picture is read from: the program decodes it
// ahead, while the display opens.
inline constexpr char MainFormPhotograph[] = "board.jpg";

class TClassRegistry;
class TMainMenu;
class TMenuItem;
class TBoardImage;
class TBoardHighlight;
class TRadioPanel;
class TImage;
class TSetupSupporter;

class TMainForm : public TForm {
 public:
  T_CLASS(TMainForm, TForm)
  // Builds the window from its description; throws EReadError when the description is faulty.
  TMainForm(TComponent* AOwner, const TClassRegistry& Registry);
  // Builds the window from another description text, with its resources from Resources (the
  // fuzz target feeds arbitrary texts through here).
  TMainForm(TComponent* AOwner, const TClassRegistry& Registry, std::string_view Text, const TResourceLookup& Resources);

  // The menu's components.
  TMainMenu* MainMenu1 = nullptr;
  TMenuItem* File1 = nullptr;
  TMenuItem* Help1 = nullptr;
  TMenuItem* Howtousethisprogram1 = nullptr;
  TMenuItem* Exit2 = nullptr;
  TMenuItem* TechnicalSupport1 = nullptr;
  // The board's components (not owned here: the window owns them as components).
  TBoardImage* BoardImage1 = nullptr;
  TSetupSupporter* SetSup = nullptr;
  TBoardHighlight* USBUpstreamHighlight0 = nullptr;
  TRadioPanel* USBUpstreamPanel = nullptr;
  TBoardHighlight* LEDUpstreamHighlight = nullptr;
  TRadioPanel* LEDUpstreamPanel = nullptr;
  TBoardHighlight* DCINHighlight = nullptr;
  TRadioPanel* DCINPanel = nullptr;
  TBoardHighlight* USBUpstreamHighlight1 = nullptr;
  TRadioPanel* LEDFaultPanel = nullptr;
  TBoardHighlight* USBDownstreamHighlight0 = nullptr;
  TRadioPanel* USBDownstreamPanel = nullptr;
  TImage* Image1 = nullptr;
  TBoardHighlight* USBDownstreamHighlight1 = nullptr;
  TBoardHighlight* USBDownstreamHighlight2 = nullptr;
  TBoardHighlight* USBDownstreamHighlight3 = nullptr;
  TBoardHighlight* LEDDownstreamHighlight0 = nullptr;
  TBoardHighlight* LEDDownstreamHighlight1 = nullptr;
  TBoardHighlight* LEDDownstreamHighlight2 = nullptr;
  TBoardHighlight* LEDDownstreamHighlight3 = nullptr;
  TBoardHighlight* LEDFaultHighlight = nullptr;
  TRadioPanel* LEDExternalPanel = nullptr;
  TBoardHighlight* LEDExternalHighlight = nullptr;
  TRadioPanel* LEDDownstreamPanel = nullptr;

  // Closes the window; as the main window, that ends the program.
  void Exit2Click(TObject* Sender);
  // Hooks the assistant into the application's idle processing.
  void FormCreate(TObject* Sender);
  // Show the assistant's help and support windows; before the assistant has built them (the
  // first idle moment after start), there is nothing to show and nothing happens.
  void Howtousethisprogram1Click(TObject* Sender);
  void TechnicalSupport1Click(TObject* Sender);
};

// Publishes every class the program's descriptions may name, the main window's fields and
// methods among them.
void RegisterProgramClasses(TClassRegistry& Registry);
