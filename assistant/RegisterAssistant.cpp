/*
 * Publishes the assistant's properties and events under the names a description uses. Most values
 * are stored straight into the member, while OnBeginCalib goes through its setter because
 * assigning it must also restart the timer.
 */
#include "assistant/RegisterAssistant.h"

#include "assistant/SetupSupporter.h"
#include "toolkit/core/ClassRegistry.h"

void RegisterAssistantClasses(TClassRegistry& R) {
  R.RegisterClass<TSetupSupporter>();
  // The value type is deduced from the member, so Channels is registered as uint8_t. Member is
  // captured by copy since the setter outlives this call.
  auto Field = [&R](const char* Name, auto Member) {
    using V = std::remove_cvref_t<decltype(std::declval<TSetupSupporter&>().*Member)>;
    R.Prop<TSetupSupporter, V>(Name, [Member](TSetupSupporter* S, V Value) { S->*Member = Value; });
  };
  Field("CompanyName", &TSetupSupporter::CompanyName);
  Field("CardNameA", &TSetupSupporter::CardNameA);
  Field("CardNameB", &TSetupSupporter::CardNameB);
  Field("UseCardNameB", &TSetupSupporter::UseCardNameB);
  Field("CallHow", &TSetupSupporter::CallHow);
  Field("MultiPort", &TSetupSupporter::MultiPort);
  Field("Channels", &TSetupSupporter::Channels);
  Field("ChangeButtons", &TSetupSupporter::ChangeButtons);
  Field("bSeries", &TSetupSupporter::bSeries);
  R.EventProp<TSetupSupporter>("OnGetCardString", &TSetupSupporter::OnGetCardString);
  R.EventProp<TSetupSupporter>("OnGetCalibString", &TSetupSupporter::OnGetCalibString);
  R.EventProp<TSetupSupporter>("OnStopButtonClick", &TSetupSupporter::OnStopButtonClick);
  R.EventProp<TSetupSupporter>("OnStartButtonClick", &TSetupSupporter::OnStartButtonClick);
  // OnBeginCalib goes through its writer, which applies the timer rule.
  TPropInfo Begin;
  Begin.Name = "OnBeginCalib";
  Begin.Kind = pkEvent;
  Begin.EventType = typeid(TNotifyEvent);
  Begin.WriteEvent = [](TObject* Target, std::any Closure) {
    auto* S = DescDetail::As<TSetupSupporter>(Target);
    // An empty closure clears the handler. A filled one must hold exactly a TNotifyEvent, the type
    // declared in EventType, or any_cast throws.
    S->SetOnBeginCalib(Closure.has_value() ? std::any_cast<TNotifyEvent>(std::move(Closure)) : TNotifyEvent());
  };
  R.Entry(TSetupSupporter::StaticClass()).AddProperty(std::move(Begin));
}
