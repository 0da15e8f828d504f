// The Action and Text interfaces, for the objects that offer them. Offsets are characters (code
// points) of the text as the object gives it.

#include <algorithm>
#include <cctype>

#include "toolkit/accessibility/AtspiConstants.h"
#include "toolkit/accessibility/AtspiInterfaces.h"
#include "toolkit/accessibility/AtspiTree.h"
#include "toolkit/accessibility/SdBus.h"
#include "toolkit/core/Utf8.h"

namespace {

// Both tables are registered as fallbacks under this path, so one registration serves the objects
// below it, and the object's path tells the handlers which one is meant.
constexpr const char* Prefix = "/org/a11y/atspi/accessible";

// Data is the tree given at registration, handed on by FindAction and FindText; the cast holds
// only as long as both store that same pointer.
TAtspiTree& TreeOf(void* Data) { return *static_cast<TAtspiTree*>(Data); }

// Looks the object up anew for each message and gives null when the tree no longer knows the path,
// so callers check before use. Property getters receive the path as an argument and call Find
// themselves.
TAccessible* ObjectOf(sd_bus_message* M, void* Data) { return TreeOf(Data).Find(SdBus().sd_bus_message_get_path(M)); }

// sd_bus_error_set fills Error and returns a negative number; a handler that returns it makes
// sd-bus answer the caller with this error instead of a reply.
int NoObject(sd_bus_error* Error) {
  return SdBus().sd_bus_error_set(Error, "org.freedesktop.DBus.Error.UnknownObject", "The object is gone.");
}

// --- Action -----------------------------------------------------------------------------------

int GetNActions(sd_bus*, const char* Path, const char*, const char*, sd_bus_message* R, void* Data, sd_bus_error* Error) {
  // A property getter only appends its value to R, the reply sd-bus is already building; it must
  // neither send nor release that message.
  TAccessible* A = TreeOf(Data).Find(Path);
  if (!A) return NoObject(Error);
  return SdBus().sd_bus_message_append(R, "i", int32_t(A->AccessibleActionCount()));
}

// Serves GetName and GetLocalizedName alike. The name passes through ValidUtf8 because D-Bus
// strings must be valid UTF-8, and the temporary string lives until the reply call has returned.
int ActionName(sd_bus_message* M, void* Data, sd_bus_error* Error) {
  TAccessible* A = ObjectOf(M, Data);
  if (!A) return NoObject(Error);
  int32_t Index = 0;
  if (int E = SdBus().sd_bus_message_read(M, "i", &Index); E < 0) return E;
  return SdBus().sd_bus_reply_method_return(M, "s", ValidUtf8(A->AccessibleActionName(Index)).c_str());
}

// The answer is an empty string whatever the index, which is why the argument is not read;
// GetActions puts the same empty string in its second field.
int ActionDescription(sd_bus_message* M, void* Data, sd_bus_error* Error) {
  TAccessible* A = ObjectOf(M, Data);
  if (!A) return NoObject(Error);
  return SdBus().sd_bus_reply_method_return(M, "s", "");
}

int ActionKeyBinding(sd_bus_message* M, void* Data, sd_bus_error* Error) {
  TAccessible* A = ObjectOf(M, Data);
  if (!A) return NoObject(Error);
  int32_t Index = 0;
  if (int E = SdBus().sd_bus_message_read(M, "i", &Index); E < 0) return E;
  return SdBus().sd_bus_reply_method_return(M, "s", ValidUtf8(A->AccessibleKeyBinding(Index)).c_str());
}

// Builds the reply by hand, since an array of unknown length does not fit the one-call reply. Each
// entry is name, description, key binding, in the order the "(sss)" signature leaves to the
// reader.
int GetActions(sd_bus_message* M, void* Data, sd_bus_error* Error) {
  TAccessible* A = ObjectOf(M, Data);
  if (!A) return NoObject(Error);
  sd_bus_message* R = nullptr;
  // From here E carries the first failure: every later step runs only while E is not negative, so
  // control still reaches the single unref below.
  int E = SdBus().sd_bus_message_new_method_return(M, &R);
  if (E >= 0) E = SdBus().sd_bus_message_open_container(R, 'a', "(sss)");
  for (int I = 0; E >= 0 && I < A->AccessibleActionCount(); ++I)
    E = SdBus().sd_bus_message_append(R, "(sss)", ValidUtf8(A->AccessibleActionName(I)).c_str(), "",
                                      ValidUtf8(A->AccessibleKeyBinding(I)).c_str());
  if (E >= 0) E = SdBus().sd_bus_message_close_container(R);
  // A null bus means the one the message belongs to. Sending takes its own reference, so the unref
  // that follows gives up only this function's.
  if (E >= 0) E = SdBus().sd_bus_send(nullptr, R, nullptr);
  SdBus().sd_bus_message_unref(R);
  return E;
}

// The boolean answer says that the index names an action, not that the action succeeded, since it
// has not run yet. With two actions, indexes 0 and 1 answer true, -1 and 2 answer false and defer
// nothing.
int DoAction(sd_bus_message* M, void* Data, sd_bus_error* Error) {
  TAccessible* A = ObjectOf(M, Data);
  if (!A) return NoObject(Error);
  int32_t Index = 0;
  if (int E = SdBus().sd_bus_message_read(M, "i", &Index); E < 0) return E;
  const bool Known = Index >= 0 && Index < A->AccessibleActionCount();
  // Done from the loop once this call is answered: the action may open a modal box.
  if (Known) TreeOf(Data).DeferAction(A, Index);
  // sd-bus reads a "b" argument as an int from the variable arguments, hence the conversion; the
  // other boolean replies here do the same.
  return SdBus().sd_bus_reply_method_return(M, "b", int(Known));
}

// The signatures are a contract with the handlers: the input one must match what the handler
// reads, the output one what it replies. The unprivileged flag lets sd-bus call a method without
// first checking the sender's privileges.
const sd_bus_vtable ActionTable[] = {
    SETUP_SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("NActions", "i", GetNActions, 0, 0),
    SD_BUS_METHOD("GetDescription", "i", "s", ActionDescription, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetName", "i", "s", ActionName, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetLocalizedName", "i", "s", ActionName, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetKeyBinding", "i", "s", ActionKeyBinding, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetActions", "", "a(sss)", GetActions, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("DoAction", "i", "b", DoAction, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END};

// --- Text -------------------------------------------------------------------------------------

std::string Slice(const std::u32string& Text, int Start, int End) {
  Start = std::clamp(Start, 0, int(Text.size()));
  // Start has to be clamped first, because it is the lower bound here and std::clamp needs its
  // lower bound not above the upper one.
  End = End < 0 ? int(Text.size()) : std::clamp(End, Start, int(Text.size()));
  std::string Result;
  for (int I = Start; I < End; ++I) AppendUtf8(Result, Text[I]);
  return Result;
}

bool IsSpace(char32_t C) { return C == ' ' || C == '\t' || C == '\n' || C == '\r'; }

// The piece of text Kind (an AtspiTextGranularity: character, word, sentence, line, paragraph)
// around Offset. Lines and paragraphs end at line breaks; a sentence is taken as a line.
void PieceAt(const std::u32string& T, int Offset, uint32_t Kind, int& Start, int& End) {
  const int N = int(T.size());
  Offset = std::clamp(Offset, 0, N);
  if (Kind == 0) {
    Start = Offset;
    // At the very end of the text there is no character left, so the range is empty: N to N.
    End = std::min(N, Offset + 1);
    return;
  }
  if (Kind == 1) {
    // A word with the spaces after it.
    Start = Offset;
    while (Start > 0 && !IsSpace(T[Start - 1])) --Start;
    // Starting from Offset is enough, since everything between Start and Offset is already part of
    // the word. On the space of "ab cd" (offset 2) the first loop stops at once and the second
    // takes the space, giving 0 to 3.
    End = Offset;
    while (End < N && !IsSpace(T[End])) ++End;
    while (End < N && IsSpace(T[End])) ++End;
    return;
  }
  // Kinds 2 and above all end up here. Looking at the character before Start keeps a line break
  // with the line it ends: offset 2 in "ab\ncd", the break itself, still gives 0 to 3.
  Start = Offset;
  while (Start > 0 && T[Start - 1] != '\n') --Start;
  End = Offset;
  while (End < N && T[End] != '\n') ++End;
  // Takes the line break in; a last line without one ends at N and must not be stepped past.
  if (End < N) ++End;
}

// AtspiTextBoundaryType (character, word start/end, sentence start/end, line start/end) as a
// granularity.
uint32_t GranularityOf(uint32_t Boundary) {
  switch (Boundary) {
    case 0: return 0;
    case 1: case 2: return 1;
    case 3: case 4: return 2;
    default: return 3;
  }
}

// Null covers both an object that is gone and one that has no text, so the handlers using it
// answer both with the same error.
TAccessibleText* TextOf(sd_bus_message* M, void* Data) {
  TAccessible* A = ObjectOf(M, Data);
  return A ? A->AccessibleText() : nullptr;
}

int GetCharacterCount(sd_bus*, const char* Path, const char*, const char*, sd_bus_message* R, void* Data,
                      sd_bus_error* Error) {
  TAccessible* A = TreeOf(Data).Find(Path);
  if (!A || !A->AccessibleText()) return NoObject(Error);
  // Counted in code points to match the offsets of the other methods: "äöü" is 3, though it takes
  // 6 bytes in UTF-8.
  return SdBus().sd_bus_message_append(R, "i", int32_t(Utf8Length(A->AccessibleText()->AccessibleTextContents())));
}

int GetCaretOffset(sd_bus*, const char* Path, const char*, const char*, sd_bus_message* R, void* Data,
                   sd_bus_error* Error) {
  TAccessible* A = TreeOf(Data).Find(Path);
  if (!A || !A->AccessibleText()) return NoObject(Error);
  return SdBus().sd_bus_message_append(R, "i", int32_t(A->AccessibleText()->AccessibleCaretOffset()));
}

int GetText(sd_bus_message* M, void* Data, sd_bus_error* Error) {
  TAccessibleText* T = TextOf(M, Data);
  if (!T) return NoObject(Error);
  int32_t Start = 0, End = 0;
  if (int E = SdBus().sd_bus_message_read(M, "ii", &Start, &End); E < 0) return E;
  // The text is decoded to code points first so that Start and End index characters and never
  // split a multi-byte sequence.
  return SdBus().sd_bus_reply_method_return(M, "s",
                                            Slice(CodePointsOf(T->AccessibleTextContents()), Start, End).c_str());
}

int SetCaretOffset(sd_bus_message* M, void* Data, sd_bus_error* Error) {
  TAccessibleText* T = TextOf(M, Data);
  if (!T) return NoObject(Error);
  int32_t Offset = 0;
  if (int E = SdBus().sd_bus_message_read(M, "i", &Offset); E < 0) return E;
  return SdBus().sd_bus_reply_method_return(M, "b", int(T->SetAccessibleCaretOffset(Offset)));
}

// GetTextBeforeOffset, -AtOffset, -AfterOffset (Shift -1, 0, 1) and GetStringAtOffset.
int TextAround(sd_bus_message* M, void* Data, sd_bus_error* Error, int Shift, bool Granularity) {
  TAccessibleText* T = TextOf(M, Data);
  if (!T) return NoObject(Error);
  int32_t Offset = 0;
  uint32_t Kind = 0;
  if (int E = SdBus().sd_bus_message_read(M, "iu", &Offset, &Kind); E < 0) return E;
  // GetStringAtOffset already sends a granularity; the three older calls send a boundary type.
  if (!Granularity) Kind = GranularityOf(Kind);
  const std::u32string Text = CodePointsOf(T->AccessibleTextContents());
  int Start = 0, End = 0;
  PieceAt(Text, Offset, Kind, Start, End);
  if (Shift < 0) {
    // Nothing lies before the first piece, so the range collapses to 0, 0. Otherwise Start - 1 is
    // the last character of the previous piece, and asking for the piece around it finds that one.
    if (Start == 0) End = 0;
    else PieceAt(Text, Start - 1, Kind, Start, End);
  } else if (Shift > 0) {
    // End is the first character of the next piece; when it is already the text's end, the answer
    // is an empty range there.
    if (End >= int(Text.size())) Start = End = int(Text.size());
    else PieceAt(Text, End, Kind, Start, End);
  }
  return SdBus().sd_bus_reply_method_return(M, "sii", Slice(Text, Start, End).c_str(), int32_t(Start), int32_t(End));
}

int GetTextBeforeOffset(sd_bus_message* M, void* Data, sd_bus_error* E) { return TextAround(M, Data, E, -1, false); }
int GetTextAtOffset(sd_bus_message* M, void* Data, sd_bus_error* E) { return TextAround(M, Data, E, 0, false); }
int GetTextAfterOffset(sd_bus_message* M, void* Data, sd_bus_error* E) { return TextAround(M, Data, E, 1, false); }
int GetStringAtOffset(sd_bus_message* M, void* Data, sd_bus_error* E) { return TextAround(M, Data, E, 0, true); }

// Replies with the code point's number, so "ä" gives 228; an offset outside the text gives 0
// instead of an error.
int GetCharacterAtOffset(sd_bus_message* M, void* Data, sd_bus_error* Error) {
  TAccessibleText* T = TextOf(M, Data);
  if (!T) return NoObject(Error);
  int32_t Offset = 0;
  if (int E = SdBus().sd_bus_message_read(M, "i", &Offset); E < 0) return E;
  const std::u32string Text = CodePointsOf(T->AccessibleTextContents());
  const int32_t C = Offset >= 0 && Offset < int(Text.size()) ? int32_t(Text[Offset]) : 0;
  return SdBus().sd_bus_reply_method_return(M, "i", C);
}

// Opens and closes the array even when there are no attributes, because the reply's signature
// demands an array, if an empty one. Returns the first failure as a negative number and leaves
// releasing R to the caller.
int AppendAttributes(sd_bus_message* R, const TTextAttributes& Attributes) {
  int E = SdBus().sd_bus_message_open_container(R, 'a', "{ss}");
  for (size_t I = 0; E >= 0 && I < Attributes.size(); ++I)
    E = SdBus().sd_bus_message_append(R, "{ss}", ValidUtf8(Attributes[I].first).c_str(),
                                      ValidUtf8(Attributes[I].second).c_str());
  return E < 0 ? E : SdBus().sd_bus_message_close_container(R);
}

// GetAttributes (offset) and GetAttributeRun (offset, include defaults).
int AttributesAt(sd_bus_message* M, void* Data, sd_bus_error* Error, bool Run) {
  TAccessibleText* T = TextOf(M, Data);
  if (!T) return NoObject(Error);
  int32_t Offset = 0;
  // An int, not a bool: sd-bus writes a whole int through the pointer for "b".
  int IncludeDefaults = 0;
  int E = Run ? SdBus().sd_bus_message_read(M, "ib", &Offset, &IncludeDefaults)
              : SdBus().sd_bus_message_read(M, "i", &Offset);
  if (E < 0) return E;
  int Start = 0, End = 0;
  const TTextAttributes Attributes = T->AccessibleAttributesAt(Offset, Start, End);
  sd_bus_message* R = nullptr;
  E = SdBus().sd_bus_message_new_method_return(M, &R);
  if (E >= 0) E = AppendAttributes(R, Attributes);
  if (E >= 0) E = SdBus().sd_bus_message_append(R, "ii", int32_t(Start), int32_t(End));
  if (E >= 0) E = SdBus().sd_bus_send(nullptr, R, nullptr);
  SdBus().sd_bus_message_unref(R);
  return E;
}

int GetAttributes(sd_bus_message* M, void* Data, sd_bus_error* E) { return AttributesAt(M, Data, E, false); }
int GetAttributeRun(sd_bus_message* M, void* Data, sd_bus_error* E) { return AttributesAt(M, Data, E, true); }

// Searches the attributes at Offset by name. A name that is not there gives an empty string, and
// if a name occurs twice the later value wins. The range is asked for only because the call needs
// somewhere to put it.
int GetAttributeValue(sd_bus_message* M, void* Data, sd_bus_error* Error) {
  TAccessibleText* T = TextOf(M, Data);
  if (!T) return NoObject(Error);
  int32_t Offset = 0;
  const char* Name = nullptr;
  if (int E = SdBus().sd_bus_message_read(M, "is", &Offset, &Name); E < 0) return E;
  int Start = 0, End = 0;
  std::string Value;
  for (const auto& [K, V] : T->AccessibleAttributesAt(Offset, Start, End))
    if (K == Name) Value = V;
  return SdBus().sd_bus_reply_method_return(M, "s", ValidUtf8(Value).c_str());
}

// Replies with an empty set for any object that has text; the lookup serves only to refuse one
// that is gone or has none. Both default-attribute methods of the table lead here.
int GetDefaultAttributes(sd_bus_message* M, void* Data, sd_bus_error* Error) {
  if (!TextOf(M, Data)) return NoObject(Error);
  sd_bus_message* R = nullptr;
  int E = SdBus().sd_bus_message_new_method_return(M, &R);
  if (E >= 0) E = AppendAttributes(R, {});
  if (E >= 0) E = SdBus().sd_bus_send(nullptr, R, nullptr);
  SdBus().sd_bus_message_unref(R);
  return E;
}

// A character's box is where its text draws it (TAccessibleText::AccessibleCharacterExtents), in
// device pixels as the rest; a character that is not drawn has none.
int GetCharacterExtents(sd_bus_message* M, void* Data, sd_bus_error* Error) {
  TAccessible* A = ObjectOf(M, Data);
  if (!A || !A->AccessibleText()) return NoObject(Error);
  int32_t Offset = 0;
  uint32_t Coords = 0;
  if (int E = SdBus().sd_bus_message_read(M, "iu", &Offset, &Coords); E < 0) return E;
  // The box comes in the model's coordinates; DeviceRectOf needs the object as well as the box,
  // which is why A is looked up here rather than through TextOf.
  const TRect Model = A->AccessibleText()->AccessibleCharacterExtents(Offset);
  const TRect R = Model.Height() > 0 ? TreeOf(Data).DeviceRectOf(A, Model, Coords) : TRect{};
  return SdBus().sd_bus_reply_method_return(M, "iiii", R.Left, R.Top, R.Width(), R.Height());
}

// The smallest box holding every drawn character of [Start, End).
int GetRangeExtents(sd_bus_message* M, void* Data, sd_bus_error* Error) {
  TAccessible* A = ObjectOf(M, Data);
  if (!A || !A->AccessibleText()) return NoObject(Error);
  int32_t Start = 0, End = 0;
  uint32_t Coords = 0;
  if (int E = SdBus().sd_bus_message_read(M, "iiu", &Start, &End, &Coords); E < 0) return E;
  TAccessibleText* T = A->AccessibleText();
  // Limiting the loop by the text's length keeps a huge End from asking about characters that do
  // not exist; a negative Start begins at 0.
  const int Count = int(Utf8Length(T->AccessibleTextContents()));
  TRect Union;
  bool Any = false;
  for (int I = std::max(0, Start); I < std::min(End, Count); ++I) {
    const TRect C = T->AccessibleCharacterExtents(I);
    // Without this, the empty box of an undrawn character would pull the union towards its own
    // corner.
    if (C.Height() <= 0) continue;
    // The first drawn box is taken as it is, so the empty initial rectangle never enters the
    // result. Boxes from 10 to 18 and from 18 to 25 across join to 10 to 25.
    Union = Any ? TRect{std::min(Union.Left, C.Left), std::min(Union.Top, C.Top), std::max(Union.Right, C.Right),
                        std::max(Union.Bottom, C.Bottom)}
                : C;
    Any = true;
  }
  // Converted once, after joining, so all boxes are compared in the same model coordinates.
  const TRect R = Any ? TreeOf(Data).DeviceRectOf(A, Union, Coords) : TRect{};
  return SdBus().sd_bus_reply_method_return(M, "iiii", R.Left, R.Top, R.Width(), R.Height());
}

int GetOffsetAtPoint(sd_bus_message* M, void* Data, sd_bus_error* Error) {
  TAccessible* A = ObjectOf(M, Data);
  if (!A || !A->AccessibleText()) return NoObject(Error);
  int32_t X = 0, Y = 0;
  uint32_t Coords = 0;
  if (int E = SdBus().sd_bus_message_read(M, "iiu", &X, &Y, &Coords); E < 0) return E;
  // Stays -1 when the object has an empty area; otherwise the point is turned into model
  // coordinates, the reverse of what the extents calls do, and the text decides.
  int32_t Offset = -1;
  if (!A->AccessibleExtents().IsEmpty())
    Offset = A->AccessibleText()->AccessibleOffsetAtPoint(TreeOf(Data).ModelPoint(A, X, Y, Coords));
  return SdBus().sd_bus_reply_method_return(M, "i", Offset);
}

int GetNSelections(sd_bus_message* M, void* Data, sd_bus_error* Error) {
  TAccessibleText* T = TextOf(M, Data);
  if (!T) return NoObject(Error);
  int Start = 0, End = 0;
  // AccessibleSelection's result says whether there is a selection, so the count is 0 or 1; the
  // range itself is not needed.
  return SdBus().sd_bus_reply_method_return(M, "i", int32_t(T->AccessibleSelection(Start, End) ? 1 : 0));
}

int GetSelection(sd_bus_message* M, void* Data, sd_bus_error* Error) {
  TAccessibleText* T = TextOf(M, Data);
  if (!T) return NoObject(Error);
  int32_t Index = 0;
  if (int E = SdBus().sd_bus_message_read(M, "i", &Index); E < 0) return E;
  int Start = 0, End = 0;
  // Only index 0 can exist. The range is set back to 0, 0 so that the reply does not depend on
  // what a call answering false left in Start and End.
  if (Index != 0 || !T->AccessibleSelection(Start, End)) Start = End = 0;
  return SdBus().sd_bus_reply_method_return(M, "ii", int32_t(Start), int32_t(End));
}

int AddSelection(sd_bus_message* M, void* Data, sd_bus_error* Error) {
  TAccessibleText* T = TextOf(M, Data);
  if (!T) return NoObject(Error);
  int32_t Start = 0, End = 0;
  if (int E = SdBus().sd_bus_message_read(M, "ii", &Start, &End); E < 0) return E;
  // One selection only: adding one while there is one is refused.
  int S = 0, F = 0;
  // The order matters: the new selection is set only after the check has found none, so a refused
  // call leaves the present one untouched.
  const bool Done = !T->AccessibleSelection(S, F) && T->SetAccessibleSelection(Start, End);
  return SdBus().sd_bus_reply_method_return(M, "b", int(Done));
}

int SetSelection(sd_bus_message* M, void* Data, sd_bus_error* Error) {
  TAccessibleText* T = TextOf(M, Data);
  if (!T) return NoObject(Error);
  int32_t Index = 0, Start = 0, End = 0;
  if (int E = SdBus().sd_bus_message_read(M, "iii", &Index, &Start, &End); E < 0) return E;
  // Unlike AddSelection this does not ask whether a selection exists; any index but 0 answers
  // false before the text is touched.
  return SdBus().sd_bus_reply_method_return(M, "b", int(Index == 0 && T->SetAccessibleSelection(Start, End)));
}

int RemoveSelection(sd_bus_message* M, void* Data, sd_bus_error* Error) {
  TAccessibleText* T = TextOf(M, Data);
  if (!T) return NoObject(Error);
  int32_t Index = 0;
  if (int E = SdBus().sd_bus_message_read(M, "i", &Index); E < 0) return E;
  int Start = 0, End = 0;
  // Removing means setting an empty selection at the old one's start: 3 to 7 becomes 3 to 3. With
  // no selection, or an index other than 0, nothing is set and the answer is false.
  const bool Done = Index == 0 && T->AccessibleSelection(Start, End) && T->SetAccessibleSelection(Start, Start);
  return SdBus().sd_bus_reply_method_return(M, "b", int(Done));
}

const sd_bus_vtable TextTable[] = {
    SETUP_SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("CharacterCount", "i", GetCharacterCount, 0, 0),
    SD_BUS_PROPERTY("CaretOffset", "i", GetCaretOffset, 0, 0),
    SD_BUS_METHOD("GetStringAtOffset", "iu", "sii", GetStringAtOffset, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetText", "ii", "s", GetText, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SetCaretOffset", "i", "b", SetCaretOffset, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetTextBeforeOffset", "iu", "sii", GetTextBeforeOffset, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetTextAtOffset", "iu", "sii", GetTextAtOffset, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetTextAfterOffset", "iu", "sii", GetTextAfterOffset, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetCharacterAtOffset", "i", "i", GetCharacterAtOffset, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetAttributeValue", "is", "s", GetAttributeValue, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetAttributes", "i", "a{ss}ii", GetAttributes, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetAttributeRun", "ib", "a{ss}ii", GetAttributeRun, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetDefaultAttributes", "", "a{ss}", GetDefaultAttributes, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetDefaultAttributeSet", "", "a{ss}", GetDefaultAttributes, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetCharacterExtents", "iu", "iiii", GetCharacterExtents, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetRangeExtents", "iiu", "iiii", GetRangeExtents, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetOffsetAtPoint", "iiu", "i", GetOffsetAtPoint, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetNSelections", "", "i", GetNSelections, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetSelection", "i", "ii", GetSelection, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("AddSelection", "ii", "b", AddSelection, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("RemoveSelection", "i", "b", RemoveSelection, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SetSelection", "iii", "b", SetSelection, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END};

// sd-bus asks this to learn whether the object at Path has the interface: 0 means no, 1 means yes,
// with Found becoming the handlers' Data. An object without actions therefore does not offer
// Action at all.
int FindAction(sd_bus*, const char* Path, const char*, void* Data, void** Found, sd_bus_error*) {
  TAccessible* A = TreeOf(Data).Find(Path);
  if (!A || A->AccessibleActionCount() == 0) return 0;
  *Found = Data;
  return 1;
}

// The same question for Text, answered by whether the object gives a text. Handlers still check
// for themselves.
int FindText(sd_bus*, const char* Path, const char*, void* Data, void** Found, sd_bus_error*) {
  TAccessible* A = TreeOf(Data).Find(Path);
  if (!A || !A->AccessibleText()) return 0;
  *Found = Data;
  return 1;
}

}  // namespace

// Each registered table leaves a slot in Slots, which the caller must release to end the
// registration. The tree's address is kept by sd-bus as handler data, so the tree must outlive
// those slots. A table that fails to register is left out and the other is still tried.
void RegisterAtspiActionAndText(TAtspiTree& Tree, sd_bus* Bus, std::vector<sd_bus_slot*>& Slots) {
  sd_bus_slot* Slot = nullptr;
  if (SdBus().sd_bus_add_fallback_vtable(Bus, &Slot, Prefix, "org.a11y.atspi.Action", ActionTable, FindAction, &Tree) >=
      0)
    Slots.push_back(Slot);
  if (SdBus().sd_bus_add_fallback_vtable(Bus, &Slot, Prefix, "org.a11y.atspi.Text", TextTable, FindText, &Tree) >= 0)
    Slots.push_back(Slot);
}
