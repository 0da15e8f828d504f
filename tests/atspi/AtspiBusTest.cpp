// The accessibility layer on a private bus, read by the test itself: a dbus-daemon of its own (in
// HOME and XDG folders of its own), the test standing in for AT-SPI's registry (it answers
// GetRegisteredEvents with the listeners a case names, and Embed), and the program's model on the
// headless display. What the layer sends is recorded as it comes: text changes as the characters
// deleted and inserted, caret moves, the Cache's signals, each only for its listeners.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/toolkit/WidgetsFixture.h"
#include "toolkit/accessibility/AccessibilityBridge.h"
#include "toolkit/accessibility/AtspiTree.h"
#include "toolkit/accessibility/KeyEventRelay.h"
#include "toolkit/widgets/Label.h"
#include "toolkit/widgets/Memo.h"

namespace {

using namespace std::chrono_literals;

// One signal as it came: where from, what, its details and, where its data is a string, that.
struct TSignal {
  std::string Path, Interface, Member, Detail;
  int Detail1 = 0, Detail2 = 0;
  std::string Text;
  bool operator==(const TSignal&) const = default;
};

std::ostream& operator<<(std::ostream& Out, const TSignal& S) {
  return Out << S.Member << ":" << S.Detail << " " << S.Path << " (" << S.Detail1 << ", " << S.Detail2 << ", \""
             << S.Text << "\")";
}

// A dbus-daemon of the test's own, in a desktop of its own; ends with the test.
class TPrivateBus {
 public:
  TPrivateBus() {
    char Template[] = "/tmp/qx4410-atspi-XXXXXX";
    if (!mkdtemp(Template)) return;
    FDir = Template;
    for (const char* Folder : {"home", "config", "cache", "data", "runtime"})
      std::filesystem::create_directories(FDir + "/" + Folder);
    int Pipe[2];
    if (pipe(Pipe) != 0) return;
    FPid = fork();
    if (FPid == 0) {
      setenv("HOME", (FDir + "/home").c_str(), 1);
      setenv("XDG_CONFIG_HOME", (FDir + "/config").c_str(), 1);
      setenv("XDG_CACHE_HOME", (FDir + "/cache").c_str(), 1);
      setenv("XDG_DATA_HOME", (FDir + "/data").c_str(), 1);
      setenv("XDG_RUNTIME_DIR", (FDir + "/runtime").c_str(), 1);
      close(Pipe[0]);
      const std::string Fd = "--print-address=" + std::to_string(Pipe[1]);
      const std::string Listen = "--address=unix:dir=" + FDir + "/runtime";
      execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nopidfile", Fd.c_str(), Listen.c_str(),
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(Pipe[1]);
    char Buffer[512];
    ssize_t N;
    while ((N = read(Pipe[0], Buffer, sizeof Buffer)) > 0) {
      FAddress.append(Buffer, size_t(N));
      if (FAddress.find('\n') != std::string::npos) break;
    }
    close(Pipe[0]);
    if (const size_t End = FAddress.find('\n'); End != std::string::npos) FAddress.resize(End);
    else FAddress.clear();
  }
  ~TPrivateBus() {
    if (FPid > 0) {
      kill(FPid, SIGTERM);
      waitpid(FPid, nullptr, 0);
    }
    if (!FDir.empty()) std::filesystem::remove_all(FDir);
  }
  const std::string& Address() const { return FAddress; }

 private:
  std::string FDir, FAddress;
  pid_t FPid = -1;
};

// A key as the program handed it to the registry's device event controller.
struct TKeyCall {
  uint32_t Type = 0;  // 0 pressed, 1 released
  uint32_t Modifiers = 0;
  std::string Text;
  bool IsText = false;
  sd_bus_message* Call = nullptr;  // while unanswered
};

// The registry, as far as the program asks it anything, on the test's own connection.
class TStandInRegistry {
 public:
  TStandInRegistry(const std::string& Address, std::vector<std::string> Listeners, int KeystrokeListeners)
      : FListeners(std::move(Listeners)), FKeystrokeListeners(KeystrokeListeners) {
    if (sd_bus_new(&FBus) < 0 || sd_bus_set_address(FBus, Address.c_str()) < 0 || sd_bus_set_bus_client(FBus, 1) < 0 ||
        sd_bus_start(FBus) < 0 || sd_bus_request_name(FBus, "org.a11y.atspi.Registry", 0) < 0)
      return;
    sd_bus_add_object_vtable(FBus, nullptr, "/org/a11y/atspi/registry", "org.a11y.atspi.Registry", RegistryTable, this);
    sd_bus_add_object_vtable(FBus, nullptr, "/org/a11y/atspi/accessible/root", "org.a11y.atspi.Socket", SocketTable,
                             this);
    sd_bus_add_object_vtable(FBus, nullptr, ControllerPath, "org.a11y.atspi.DeviceEventController", ControllerTable,
                             this);
    sd_bus_add_match(FBus, nullptr, "type='signal'", OnSignal, this);
    FReady = true;
  }
  ~TStandInRegistry() {
    for (TKeyCall& K : Keys) sd_bus_message_unref(K.Call);
    sd_bus_flush_close_unref(FBus);
  }
  bool Ready() const { return FReady; }
  // Handles what has come, without waiting.
  void Serve() {
    while (FBus && sd_bus_process(FBus, nullptr) > 0) {
    }
  }
  std::vector<TSignal> Signals;
  // Every key the program handed over, in order.
  std::vector<TKeyCall> Keys;
  // Whether a key's answer says the screen reader used it; an empty answer leaves the call
  // unanswered until Answer (or for ever).
  std::function<std::optional<bool>(const TKeyCall&)> Decide = [](const TKeyCall&) { return false; };
  void Answer(size_t Index, bool Used) {
    TKeyCall& K = Keys.at(Index);
    ASSERT_TRUE(K.Call) << "key " << Index << " was answered before";
    sd_bus_reply_method_return(K.Call, "b", int(Used));
    K.Call = sd_bus_message_unref(K.Call);
  }
  // A screen reader starts and asks for the keys.
  void AddKeystrokeListener() {
    ++FKeystrokeListeners;
    sd_bus_emit_signal(FBus, ControllerPath, "org.a11y.atspi.DeviceEventListener", "KeystrokeListenerRegistered",
                       "(souua(iisi)u(bbb))", ":1.99", "/org/a11y/atspi/listeners/0", 0u, 3u, 0u, 0u, 0, 1, 0);
  }

 private:
  static constexpr const char* ControllerPath = "/org/a11y/atspi/registry/deviceeventcontroller";
  static int GetKeystrokeListeners(sd_bus_message* M, void* Self, sd_bus_error*) {
    sd_bus_message* R = nullptr;
    sd_bus_message_new_method_return(M, &R);
    sd_bus_message_open_container(R, 'a', "(souua(iisi)u(bbb))");
    for (int I = 0; I < static_cast<TStandInRegistry*>(Self)->FKeystrokeListeners; ++I)
      sd_bus_message_append(R, "(souua(iisi)u(bbb))", ":1.99", "/org/a11y/atspi/listeners/0", 0u, 3u, 0u, 0u, 0, 1, 0);
    sd_bus_message_close_container(R);
    const int E = sd_bus_send(nullptr, R, nullptr);
    sd_bus_message_unref(R);
    return E;
  }
  static int NotifyListenersSync(sd_bus_message* M, void* Self, sd_bus_error*) {
    auto* Registry = static_cast<TStandInRegistry*>(Self);
    TKeyCall K;
    int32_t Id = 0, Code = 0, Modifiers = 0, Time = 0;
    const char* Text = nullptr;
    int IsText = 0;
    if (sd_bus_message_read(M, "(uiiiisb)", &K.Type, &Id, &Code, &Modifiers, &Time, &Text, &IsText) < 0) return -EINVAL;
    K.Modifiers = uint32_t(Modifiers);
    K.Text = Text ? Text : "";
    K.IsText = IsText;
    const std::optional<bool> Used = Registry->Decide(K);
    if (Used) sd_bus_reply_method_return(M, "b", int(*Used));
    else K.Call = sd_bus_message_ref(M);
    Registry->Keys.push_back(K);
    return 1;
  }
  static int GetRegisteredEvents(sd_bus_message* M, void* Self, sd_bus_error*) {
    sd_bus_message* R = nullptr;
    sd_bus_message_new_method_return(M, &R);
    sd_bus_message_open_container(R, 'a', "(ss)");
    for (const std::string& L : static_cast<TStandInRegistry*>(Self)->FListeners)
      sd_bus_message_append(R, "(ss)", ":1.99", L.c_str());
    sd_bus_message_close_container(R);
    const int E = sd_bus_send(nullptr, R, nullptr);
    sd_bus_message_unref(R);
    return E;
  }
  static int Embed(sd_bus_message* M, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(M, "(so)", "org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root");
  }
  static int OnSignal(sd_bus_message* M, void* Self, sd_bus_error*) {
    TSignal S;
    S.Path = sd_bus_message_get_path(M) ? sd_bus_message_get_path(M) : "";
    S.Interface = sd_bus_message_get_interface(M) ? sd_bus_message_get_interface(M) : "";
    S.Member = sd_bus_message_get_member(M) ? sd_bus_message_get_member(M) : "";
    if (S.Interface == "org.a11y.atspi.Event.Object") {
      const char* Detail = nullptr;
      const char* Text = nullptr;
      if (sd_bus_message_read(M, "sii", &Detail, &S.Detail1, &S.Detail2) >= 0 && Detail) S.Detail = Detail;
      if (sd_bus_message_read(M, "v", "s", &Text) >= 0 && Text) S.Text = Text;
    } else if (S.Member == "RemoveAccessible") {
      const char* Name = nullptr;
      const char* Path = nullptr;
      if (sd_bus_message_read(M, "(so)", &Name, &Path) >= 0 && Path) S.Text = Path;
    } else if (S.Member == "AddAccessible") {
      const char* Name = nullptr;
      const char* Path = nullptr;
      if (sd_bus_message_enter_container(M, 'r', "(so)(so)(so)iiassusau") >= 0 &&
          sd_bus_message_read(M, "(so)", &Name, &Path) >= 0 && Path)
        S.Text = Path;
    } else {
      return 0;  // the bus's own (NameAcquired...)
    }
    static_cast<TStandInRegistry*>(Self)->Signals.push_back(S);
    return 0;
  }
  static constexpr sd_bus_vtable RegistryTable[] = {
      SD_BUS_VTABLE_START(0),
      SD_BUS_METHOD("GetRegisteredEvents", "", "a(ss)", GetRegisteredEvents, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_VTABLE_END};
  static constexpr sd_bus_vtable ControllerTable[] = {
      SD_BUS_VTABLE_START(0),
      SD_BUS_METHOD("GetKeystrokeListeners", "", "a(souua(iisi)u(bbb))", GetKeystrokeListeners,
                    SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("NotifyListenersSync", "(uiiiisb)", "b", NotifyListenersSync, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_VTABLE_END};
  static constexpr sd_bus_vtable SocketTable[] = {
      SD_BUS_VTABLE_START(0), SD_BUS_METHOD("Embed", "(so)", "(so)", Embed, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_VTABLE_END};

  sd_bus* FBus = nullptr;
  std::vector<std::string> FListeners;
  int FKeystrokeListeners = 0;
  bool FReady = false;
};

class AtspiBusTest : public WidgetTest {
 protected:
  // The program's side, on the bus, with Listeners registered with the stand-in registry.
  void Start(std::vector<std::string> Listeners, int KeystrokeListeners = 0) {
    if (system("command -v dbus-daemon >/dev/null 2>&1") != 0) GTEST_SKIP() << "dbus-daemon is not installed";
    Bus = std::make_unique<TPrivateBus>();
    ASSERT_FALSE(Bus->Address().empty()) << "no bus";
    Registry = std::make_unique<TStandInRegistry>(Bus->Address(), std::move(Listeners), KeystrokeListeners);
    ASSERT_TRUE(Registry->Ready());
    Form = MakeForm(300, 200);
    Label = Put<TLabel>(Form, 10, 10, 100, 20);
    Label->SetCaption("Port");
    Memo = Put<TMemo>(Form, 10, 40, 200, 100);
    Memo->SetText("first line\r\nsecond");
    Settle();
    setenv("AT_SPI_BUS_ADDRESS", Bus->Address().c_str(), 1);
    // Read when the bridge starts, after the next frame.
    Bridge = std::make_unique<TAccessibilityBridge>(*App);
    ASSERT_TRUE(PumpUntil([&] { return Bridge->Tree() && Bridge->Tree()->Embedded(); })) << "not embedded";
    // A client has these objects now (as it would from GetItems): their changes are told.
    LabelPath = Bridge->Tree()->Path(Label);
    MemoPath = Bridge->Tree()->Path(Memo);
  }
  void TearDown() override {
    unsetenv("AT_SPI_BUS_ADDRESS");
    Bridge.reset();
    Registry.reset();
    Bus.reset();
  }
  // Runs the program's loop and the registry until Done holds, or five seconds have gone.
  bool PumpUntil(const std::function<bool()>& Done) {
    for (auto End = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < End;) {
      App->RunFor(1);
      Registry->Serve();
      if (Done()) return true;
      std::this_thread::sleep_for(1ms);
    }
    return false;
  }
  // Runs both sides for a while: long enough for the bus to carry what was sent.
  void PumpFor(std::chrono::milliseconds Time) {
    const auto End = std::chrono::steady_clock::now() + Time;
    PumpUntil([&] { return std::chrono::steady_clock::now() > End; });
  }
  // What Change makes the layer send.
  std::vector<TSignal> SignalsAfter(const std::function<void()>& Change) {
    PumpFor(200ms);  // nothing more from before
    Registry->Signals.clear();
    Change();
    PumpFor(300ms);
    return Registry->Signals;
  }
  // Only the signals of Interface.
  static std::vector<TSignal> Of(const std::vector<TSignal>& Signals, const std::string& Interface) {
    std::vector<TSignal> Result;
    for (const TSignal& S : Signals)
      if (S.Interface == Interface) Result.push_back(S);
    return Result;
  }
  static TSignal Text(const std::string& Path, const char* Kind, int Start, int Length, const std::string& What) {
    return {Path, "org.a11y.atspi.Event.Object", "TextChanged", Kind, Start, Length, What};
  }

  std::unique_ptr<TPrivateBus> Bus;
  std::unique_ptr<TStandInRegistry> Registry;
  std::unique_ptr<TAccessibilityBridge> Bridge;
  TForm* Form = nullptr;
  TLabel* Label = nullptr;
  TMemo* Memo = nullptr;
  std::string LabelPath, MemoPath;
};

struct TCaptionCase {
  const char* Name;
  const char* Before;
  const char* After;
  std::vector<std::tuple<const char*, int, int, const char*>> Told;  // kind, start, length, text
};

class AtspiCaptionTest : public AtspiBusTest, public ::testing::WithParamInterface<TCaptionCase> {};

TEST_P(AtspiCaptionTest, ALabelsNewCaptionIsToldAsWhatWentAndWhatCame) {
  const TCaptionCase& C = GetParam();
  Start({"object:text-changed"});
  if (IsSkipped()) return;
  Label->SetCaption(C.Before);
  std::vector<TSignal> Expected;
  for (const auto& [Kind, Begin, Length, What] : C.Told) Expected.push_back(Text(LabelPath, Kind, Begin, Length, What));
  EXPECT_EQ(SignalsAfter([&] { Label->SetCaption(C.After); }), Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Captions, AtspiCaptionTest,
    ::testing::Values(TCaptionCase{"AtTheEnd", "Port", "Ports", {{"insert", 4, 1, "s"}}},
                      TCaptionCase{"InTheMiddle", "Ports", "Pots", {{"delete", 2, 1, "r"}}},
                      TCaptionCase{"Replaced", "Pots", "Pins", {{"delete", 1, 2, "ot"}, {"insert", 1, 2, "in"}}},
                      TCaptionCase{"FromNothing", "", "ab", {{"insert", 0, 2, "ab"}}},
                      TCaptionCase{"ToNothing", "ab", "", {{"delete", 0, 2, "ab"}}},
                      // Offsets and lengths count characters, not bytes.
                      TCaptionCase{"InCharacters", "gr\xC3\xBC\xC3\x9F" "e", "gr\xC3\xBCsse",
                                   {{"delete", 3, 1, "\xC3\x9F"}, {"insert", 3, 2, "ss"}}},
                      // The mnemonic's ampersand is not part of the text.
                      TCaptionCase{"Mnemonic", "&Port", "P&ort", {}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(AtspiBusTest, AMemosEditIsToldAsTheTextInsertedAndTheCaretAfterIt) {
  Start({"object:text-changed", "object:text-caret-moved"});
  if (IsSkipped()) return;
  const std::vector<TSignal> Lines = SignalsAfter([&] { Memo->Lines().Add("third"); });
  EXPECT_EQ(Lines, (std::vector<TSignal>{Text(MemoPath, "insert", 17, 6, "\nthird")}));
  const std::vector<TSignal> Typed = SignalsAfter([&] {
    ASSERT_TRUE(Memo->AccessibleText()->SetAccessibleCaretOffset(3));
    Memo->KeyPress("x");
  });
  const TSignal Caret{MemoPath, "org.a11y.atspi.Event.Object", "TextCaretMoved", "", 3, 0, ""};
  const TSignal CaretAfter{MemoPath, "org.a11y.atspi.Event.Object", "TextCaretMoved", "", 4, 0, ""};
  EXPECT_EQ(Typed, (std::vector<TSignal>{Caret, Text(MemoPath, "insert", 3, 1, "x"), CaretAfter}));
}

TEST_F(AtspiBusTest, TextEventsGoOnlyToTheirListeners) {
  Start({"object:text-caret-moved"});
  if (IsSkipped()) return;
  // The text's change has no listener; a read-only memo has no caret to tell of, though a click
  // in it moves the place its selection starts from.
  const std::vector<TSignal> Told = SignalsAfter([&] {
    Label->SetCaption("Ports");
    Memo->Lines().Add("third");
    ASSERT_TRUE(Memo->AccessibleText()->SetAccessibleCaretOffset(2));
    Memo->SetReadOnly(true);
    const TPoint P = At(Memo, 60, 30);
    ClickAt(P.X, P.Y);
  });
  EXPECT_EQ(Told, (std::vector<TSignal>{{MemoPath, "org.a11y.atspi.Event.Object", "TextCaretMoved", "", 2, 0, ""}}));
}

TEST_F(AtspiBusTest, TheCacheHearsOfObjectsShownAndDestroyed) {
  Start({"object:state-changed"});
  if (IsSkipped()) return;
  // Shown later: the new control comes, and what it holds.
  TLabel* Later = nullptr;
  const std::vector<TSignal> Came = Of(SignalsAfter([&] {
    Later = Put<TLabel>(Form, 10, 150, 100, 20);
    Later->SetVisible(false);
    Later->SetCaption("Later");
    Later->SetVisible(true);
  }), "org.a11y.atspi.Cache");
  ASSERT_EQ(Came.size(), 1u) << ::testing::PrintToString(Came);
  EXPECT_EQ(Came[0].Member, "AddAccessible");
  EXPECT_EQ(Came[0].Text, Bridge->Tree()->Path(Later));
  // Destroyed: the objects a client knew go; an object it never knew was never in its cache.
  const std::vector<TSignal> Went = Of(SignalsAfter([&] {
    delete Label;
    delete Put<TLabel>(Form, 10, 180, 100, 20);
  }), "org.a11y.atspi.Cache");
  const TSignal Removed{"/org/a11y/atspi/cache", "org.a11y.atspi.Cache", "RemoveAccessible", "", 0, 0, LabelPath};
  EXPECT_EQ(Went, std::vector<TSignal>{Removed});
}

// Keys on their way to a screen reader: the stand-in registry answers for it, and what the memo
// (focused) shows is what the model was given.
class AtspiKeysTest : public AtspiBusTest {
 protected:
  void StartTyping(int KeystrokeListeners) {
    Start({}, KeystrokeListeners);
    if (IsSkipped() || HasFatalFailure()) return;
    Memo->SetText("");
    Memo->SetFocus();
    Settle();
    if (KeystrokeListeners > 0) {
      ASSERT_TRUE(PumpUntil([&] { return Bridge->Keys()->Listened(); }));
    }
  }
  // Each letter pressed and released, as the display reports them; then the model's turn.
  void Type(const std::string& Letters, uint32_t Shift = 0) {
    for (char C : Letters) Display->Key(uint32_t(std::toupper(C)), Shift, std::string(1, C));
    App->ProcessMessages();
  }
  // What the memo shows, one line.
  std::string Typed() const {
    std::string Text = Memo->Text();
    while (!Text.empty() && (Text.back() == '\n' || Text.back() == '\r')) Text.pop_back();
    return Text;
  }
  // What the registry was handed: "a" for a's press, "^" for a release.
  std::string Handed() const {
    std::string Result;
    for (const TKeyCall& K : Registry->Keys) Result += K.Type == 1 ? "^" : K.Text;
    return Result;
  }
};

TEST_F(AtspiKeysTest, AKeyTheScreenReaderUsesNeverReachesTheProgram) {
  StartTyping(1);
  if (IsSkipped()) return;
  Registry->Decide = [](const TKeyCall& K) { return std::optional<bool>(K.Text == "x"); };
  Type("axb");
  ASSERT_TRUE(PumpUntil([&] { return Registry->Keys.size() == 6 && Bridge->Keys()->HeldCount() == 0; }));
  EXPECT_EQ(Typed(), "ab");
  EXPECT_EQ(Handed(), "a^x^b^");
  // What the key is, as the screen reader matches its commands against it.
  Type("A", ssShift);
  ASSERT_TRUE(PumpUntil([&] { return Typed() == "abA"; }));
  ASSERT_EQ(Registry->Keys.size(), 8u);
  EXPECT_EQ(Registry->Keys[6].Type, 0u);
  EXPECT_EQ(Registry->Keys[6].Modifiers, 1u);  // Shift
  EXPECT_TRUE(Registry->Keys[6].IsText);
  EXPECT_EQ(Registry->Keys[7].Type, 1u);
  EXPECT_FALSE(Registry->Keys[7].IsText);
  // Let go after the answer: the release of a key the program took is not handed over, the
  // release of one the screen reader took is.
  Registry->Keys.clear();
  for (char C : std::string("cx")) {
    Display->KeyDown(uint32_t(std::toupper(C)), 0, std::string(1, C));
    ASSERT_TRUE(PumpUntil([&] { return Bridge->Keys()->HeldCount() == 0 && !Registry->Keys.empty(); }));
    Display->KeyUp(uint32_t(std::toupper(C)));
    PumpFor(100ms);
  }
  EXPECT_EQ(Handed(), "cx^");
  EXPECT_EQ(Typed(), "abAc");
}

TEST_F(AtspiKeysTest, KeysWaitForTheAnswersBeforeThemAndComeInTheOrderTyped) {
  StartTyping(1);
  if (IsSkipped()) return;
  Bridge->Keys()->SetAnswerTimeout(60000);  // only the answers move the keys on
  Registry->Decide = [](const TKeyCall&) { return std::nullopt; };
  // "a" held down (twice repeated), let go, then "b".
  for (int I = 0; I < 3; ++I) Display->KeyDown('A', 0, "a");
  Display->KeyUp('A');
  Type("b");
  ASSERT_TRUE(PumpUntil([&] { return Registry->Keys.size() == 6; }));
  EXPECT_EQ(Handed(), "aaa^b^");
  // The later answers come first: their keys wait for the first.
  for (size_t I = 2; I < 6; ++I) Registry->Answer(I, false);
  PumpFor(200ms);
  EXPECT_EQ(Typed(), "");
  Registry->Answer(0, false);
  ASSERT_TRUE(PumpUntil([&] { return Typed() == "a"; }));
  PumpFor(100ms);
  EXPECT_EQ(Typed(), "a") << "a key went past one still waiting";
  // The screen reader took the first repeat; the rest come after it, in order.
  Registry->Answer(1, true);
  ASSERT_TRUE(PumpUntil([&] { return Bridge->Keys()->HeldCount() == 0; }));
  EXPECT_EQ(Typed(), "aab");
}

TEST_F(AtspiKeysTest, AKeyWithoutAnAnswerGoesOnAfterAWhile) {
  StartTyping(1);
  if (IsSkipped()) return;
  Bridge->Keys()->SetAnswerTimeout(500);
  Registry->Decide = [](const TKeyCall&) { return std::nullopt; };
  Type("ab");
  EXPECT_EQ(Typed(), "");
  ASSERT_TRUE(PumpUntil([&] { return Typed() == "ab"; })) << Typed();
  EXPECT_EQ(Handed(), "a^b^");
}

TEST_F(AtspiKeysTest, KeysWaitingWhenTheBusGoesAreTyped) {
  StartTyping(1);
  if (IsSkipped()) return;
  Bridge->Keys()->SetAnswerTimeout(60000);
  Registry->Decide = [](const TKeyCall&) { return std::nullopt; };
  Type("ab");
  ASSERT_TRUE(PumpUntil([&] { return Registry->Keys.size() == 4; }));
  EXPECT_EQ(Typed(), "");
  Registry.reset();
  Bus.reset();
  for (auto End = std::chrono::steady_clock::now() + 5s;
       Bridge->ConnectedToAccessibilityBus() && std::chrono::steady_clock::now() < End;)
    App->RunFor(5);
  EXPECT_FALSE(Bridge->ConnectedToAccessibilityBus());
  EXPECT_EQ(Typed(), "ab");
  // Without the bus, keys go straight to the program.
  Type("c");
  EXPECT_EQ(Typed(), "abc");
}

TEST_F(AtspiKeysTest, LettingGoOfTheKeysGivesTheWaitingOnesOnAndKeepsTheUsedOnesBack) {
  // As when accessibility is turned off while the bus is still there: no answer is coming.
  StartTyping(1);
  if (IsSkipped()) return;
  Bridge->Keys()->SetAnswerTimeout(60000);
  Registry->Decide = [](const TKeyCall& K) { return K.Text == "x" ? std::optional<bool>(true) : std::nullopt; };
  Type("axb");
  ASSERT_TRUE(PumpUntil([&] { return Registry->Keys.size() == 6; }));
  PumpFor(300ms);  // x's answer comes back; the others wait behind a's
  EXPECT_EQ(Typed(), "");
  Bridge->Keys()->ReleaseAll();
  EXPECT_EQ(Typed(), "ab");
  EXPECT_EQ(Bridge->Keys()->HeldCount(), 0u);
  // Answers that come afterwards find nothing to give again.
  for (size_t I = 0; I < 6; ++I)
    if (Registry->Keys[I].Call) Registry->Answer(I, false);
  PumpFor(200ms);
  EXPECT_EQ(Typed(), "ab");
}

TEST_F(AtspiKeysTest, WithNobodyListeningKeysGoStraightToTheProgramUntilAScreenReaderAsks) {
  StartTyping(0);
  if (IsSkipped()) return;
  PumpFor(100ms);  // the registry has said there are no listeners
  Type("ab");
  EXPECT_EQ(Typed(), "ab");
  PumpFor(200ms);
  EXPECT_EQ(Handed(), "");
  Registry->AddKeystrokeListener();
  ASSERT_TRUE(PumpUntil([&] { return Bridge->Keys()->Listened(); }));
  Type("c");
  ASSERT_TRUE(PumpUntil([&] { return Typed() == "abc"; }));
  EXPECT_EQ(Handed(), "c^");
}

}  // namespace
