/*
 * Ties the main window to the description text it is built from. RegisterProgramClasses has to
 * fill the registry first, because the constructor hands that registry to ReadDescription to turn
 * the names in the text into classes, fields and handlers. FormCreate then puts the assistant on
 * the application's idle event, and the assistant's set-up at that moment creates the windows that
 * the two Help handlers show.
 */
#include "app/MainForm.h"

#include "assistant/HelpForm.h"
#include "assistant/RegisterAssistant.h"
#include "assistant/SetupSupporter.h"
#include "assistant/SupportForms.h"
#include "boardview/RegisterBoard.h"
#include "boardview/SetupCtrls.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/RegisterControls.h"
#include "toolkit/core/ClassRegistry.h"
#include "toolkit/core/Description.h"
#include "toolkit/core/Exceptions.h"
#include "toolkit/core/Resources.h"
#include "toolkit/widgets/Image.h"
#include "toolkit/widgets/Menus.h"
#include "toolkit/widgets/RegisterWidgets.h"

// A missing name gives a null pointer and size 0 instead of an exception, so the caller decides
// what a missing resource means. The bytes are handed out in place, not copied.
static std::pair<const uint8_t*, size_t> CompiledResource(const std::string& Name) {
  const TResource* R = FindResource(Name);
  return R ? std::pair{R->Data, R->Size} : std::pair<const uint8_t*, size_t>{nullptr, 0};
}

// The description compiled into the program; an error when it is missing.
static std::string_view CompiledDescription() {
  const TResource* Text = FindResource("MainForm.desc");
  if (!Text) throw EReadError("The main window's description is missing from the program");
  // The length comes from the resource, so the text needs no terminating zero.
  return std::string_view(reinterpret_cast<const char*>(Text->Data), Text->Size);
}

// The description is looked up before the delegated constructor starts, so a missing one throws
// before any part of the window exists.
TMainForm::TMainForm(TComponent* AOwner, const TClassRegistry& Registry)
    : TMainForm(AOwner, Registry, CompiledDescription(), CompiledResource) {}

TMainForm::TMainForm(TComponent* AOwner, const TClassRegistry& Registry, std::string_view Text, const TResourceLookup& Resources)
    : TForm(AOwner) {
  // The fields already hold nullptr here, so a component the text does not name leaves its field
  // null; FormCreate and the Help handlers test SetSup for that reason.
  ReadDescription(Registry, this, Text, Resources);
}

void TMainForm::Exit2Click(TObject*) { Close(); }

void TMainForm::FormCreate(TObject*) {
  // Without it the idle handler would have no assistant to run: say so now, not at the first
  // idle moment.
  if (!SetSup) throw EComponentError("The main window's description has no setup assistant SetSup");
  // The closure keeps the assistant's pointer, not the form's, so the assistant must still exist
  // at the first idle moment.
  TSetupSupporter* Assistant = SetSup;
  Application->OnIdle = [Assistant](TObject* Sender, bool& Done) { Assistant->AppIdle(Sender, Done); };
}

void TMainForm::Howtousethisprogram1Click(TObject*) {
  if (SetSup && SetSup->HelpForm()) SetSup->HelpForm()->SetVisible(true);
}

void TMainForm::TechnicalSupport1Click(TObject*) {
  if (SetSup && SetSup->TechForm()) SetSup->TechForm()->SetVisible(true);
}

void RegisterProgramClasses(TClassRegistry& R) {
  RegisterToolkitClasses(R);
  RegisterWidgetClasses(R);
  RegisterBoardClasses(R);
  RegisterAssistantClasses(R);

  R.RegisterClass<TMainForm>("TMainForm", nullptr);
// The member's own spelling becomes its published name, so renaming a field here and in the class
// also changes the name a description must use.
#define FIELD(Name) R.RegisterField<TMainForm>(#Name, &TMainForm::Name)
  FIELD(MainMenu1);
  FIELD(File1);
  FIELD(Help1);
  FIELD(Howtousethisprogram1);
  FIELD(Exit2);
  FIELD(TechnicalSupport1);
  FIELD(BoardImage1);
  FIELD(SetSup);
  FIELD(USBUpstreamHighlight0);
  FIELD(USBUpstreamPanel);
  FIELD(LEDUpstreamHighlight);
  FIELD(LEDUpstreamPanel);
  FIELD(DCINHighlight);
  FIELD(DCINPanel);
  FIELD(USBUpstreamHighlight1);
  FIELD(LEDFaultPanel);
  FIELD(USBDownstreamHighlight0);
  FIELD(USBDownstreamPanel);
  FIELD(Image1);
  FIELD(USBDownstreamHighlight1);
  FIELD(USBDownstreamHighlight2);
  FIELD(USBDownstreamHighlight3);
  FIELD(LEDDownstreamHighlight0);
  FIELD(LEDDownstreamHighlight1);
  FIELD(LEDDownstreamHighlight2);
  FIELD(LEDDownstreamHighlight3);
  FIELD(LEDFaultHighlight);
  FIELD(LEDExternalPanel);
  FIELD(LEDExternalHighlight);
  FIELD(LEDDownstreamPanel);
#undef FIELD
  R.RegisterMethod<TMainForm>("Exit2Click", &TMainForm::Exit2Click);
  R.RegisterMethod<TMainForm>("FormCreate", &TMainForm::FormCreate);
  R.RegisterMethod<TMainForm>("Howtousethisprogram1Click", &TMainForm::Howtousethisprogram1Click);
  R.RegisterMethod<TMainForm>("TechnicalSupport1Click", &TMainForm::TechnicalSupport1Click);
}
