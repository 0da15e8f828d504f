// ReadDescription: builds a window from its readable description. The text names a root object
// ("object MainForm: TMainForm ... end") with its property settings and nested objects. The
// reader fills an existing root: it creates the nested components in the order written, owned by
// the root, with their settings applied in that order; hands each to its parent's nesting rule;
// sets the root's fields and binds events to the root's methods; sets the properties that name
// other components ("fix-ups") once every component exists, in the order written; and ends the
// loading state of the root and of every component, in the order of creation.
//
// The grammar, one setting a line as a rule:
//   object <Name>: <Class>  { <Property> = <Value> | object ... end }  end
//   <Property>  Left, or a dotted name that reaches into a sub-object: Font.Name
//   <Value>     -12  $FF  1.5  'text'#13#10'more' (+ continues on the next line)
//               identifier  [a, b]  ( 'line' 'line' )  resource 'name'
// Text after "//" to the end of the line is a comment.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

class TClassRegistry;
class TComponent;

// Finds the bytes of a resource compiled into the program; {nullptr, 0} when there is none.
using TResourceLookup = std::function<std::pair<const uint8_t*, size_t>(const std::string& Name)>;

// Limits that keep a faulty text from exhausting the reader.
constexpr size_t MaxDescriptionSize = 1u << 20;
constexpr int MaxDescriptionDepth = 64;

// Reads Text into Root, whose class must be the description's root class or derive from it.
// The root takes the description's name when it has none. Throws EReadError naming the line and
// the fault ("Description line 42: unknown property \"Widht\" of TBoardHighlight"). After a
// failure the root keeps what was created so far, owned by it and still loading: it is fit only
// to be destroyed.
void ReadDescription(const TClassRegistry& Registry, TComponent* Root, std::string_view Text,
                     const TResourceLookup& Resources = {});
