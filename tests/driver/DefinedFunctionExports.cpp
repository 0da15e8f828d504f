#include "DefinedFunctionExports.h"

#include <elf.h>
#include <link.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

using TFileHeader = ElfW(Ehdr);
using TSectionHeader = ElfW(Shdr);
using TSymbol = ElfW(Sym);

constexpr unsigned char NativeClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char NativeByteOrder =
    std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;

std::optional<std::vector<char>> ReadWholeFile(const std::string& Path) {
  std::ifstream File(Path, std::ios::binary);
  if (!File) return std::nullopt;
  std::vector<char> Bytes{std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>()};
  if (File.bad()) return std::nullopt;
  return Bytes;
}

// Every offset and size below comes from the file, so each is checked against its length
// before use; written so that a huge value cannot wrap around the check.
bool InFile(const std::vector<char>& Bytes, uint64_t Offset, uint64_t Length) {
  return Offset <= Bytes.size() && Length <= Bytes.size() - Offset;
}

// Copied out rather than cast in place: the file's bytes carry no alignment for T.
template <typename T>
bool ReadAt(const std::vector<char>& Bytes, uint64_t Offset, T& Out) {
  if (!InFile(Bytes, Offset, sizeof(T))) return false;
  std::memcpy(&Out, Bytes.data() + Offset, sizeof(T));
  return true;
}

bool IsDefinedVisibleFunction(const TSymbol& Symbol) {
  // <elf.h> defines the 64-bit class's field macros as the 32-bit ones: they fit either class.
  const unsigned Type = ELF64_ST_TYPE(Symbol.st_info);
  const unsigned Binding = ELF64_ST_BIND(Symbol.st_info);
  const unsigned Visibility = ELF64_ST_VISIBILITY(Symbol.st_other);
  return (Type == STT_FUNC || Type == STT_GNU_IFUNC) &&
         (Binding == STB_GLOBAL || Binding == STB_WEAK) &&
         (Visibility == STV_DEFAULT || Visibility == STV_PROTECTED) &&
         Symbol.st_shndx != SHN_UNDEF;
}

TDefinedFunctionExports Failure(const std::string& Path, const std::string& Why) {
  return {{}, Path + ": " + Why};
}

}  // namespace

TDefinedFunctionExports ReadDefinedFunctionExports(const std::string& Path) {
  const std::optional<std::vector<char>> Contents = ReadWholeFile(Path);
  if (!Contents) return Failure(Path, "cannot be read");
  const std::vector<char>& Bytes = *Contents;

  TFileHeader Header;
  if (!ReadAt(Bytes, 0, Header) || std::memcmp(Header.e_ident, ELFMAG, SELFMAG) != 0)
    return Failure(Path, "is not an ELF file");
  if (Header.e_ident[EI_CLASS] != NativeClass || Header.e_ident[EI_DATA] != NativeByteOrder)
    return Failure(Path, "is not of this program's ELF class and byte order");
  if (Header.e_shnum == 0 || Header.e_shentsize != sizeof(TSectionHeader))
    return Failure(Path, "has no section headers this reader understands");
  if (!InFile(Bytes, Header.e_shoff, uint64_t{Header.e_shnum} * sizeof(TSectionHeader)))
    return Failure(Path, "is cut short: its section headers lie past the end");

  // The whole header table was checked to lie in the file, so these reads cannot fall short.
  auto Section = [&](unsigned Index) {
    TSectionHeader Found;
    ReadAt(Bytes, Header.e_shoff + uint64_t{Index} * sizeof(TSectionHeader), Found);
    return Found;
  };
  std::optional<TSectionHeader> Symbols;
  for (unsigned Index = 0; Index < Header.e_shnum && !Symbols; ++Index)
    if (Section(Index).sh_type == SHT_DYNSYM) Symbols = Section(Index);
  if (!Symbols) return Failure(Path, "has no dynamic symbol table");
  if (Symbols->sh_entsize != sizeof(TSymbol) || Symbols->sh_size % sizeof(TSymbol) != 0 ||
      !InFile(Bytes, Symbols->sh_offset, Symbols->sh_size))
    return Failure(Path, "has a dynamic symbol table that does not fit the file");
  if (Symbols->sh_link == 0 || Symbols->sh_link >= Header.e_shnum)
    return Failure(Path, "has a dynamic symbol table without its string table");
  const TSectionHeader Strings = Section(Symbols->sh_link);
  if (Strings.sh_type != SHT_STRTAB || !InFile(Bytes, Strings.sh_offset, Strings.sh_size))
    return Failure(Path, "has a dynamic string table that does not fit the file");

  TDefinedFunctionExports Result;
  const char* const StringsBegin = Bytes.data() + Strings.sh_offset;
  for (uint64_t Offset = 0; Offset < Symbols->sh_size; Offset += sizeof(TSymbol)) {
    TSymbol Symbol;  // inside the table checked above
    ReadAt(Bytes, Symbols->sh_offset + Offset, Symbol);
    if (!IsDefinedVisibleFunction(Symbol)) continue;
    // A name must end inside the string table, or it would run on into whatever follows.
    const void* End = Symbol.st_name < Strings.sh_size
        ? std::memchr(StringsBegin + Symbol.st_name, '\0', Strings.sh_size - Symbol.st_name)
        : nullptr;
    if (!End) return Failure(Path, "has a symbol whose name lies outside its string table");
    Result.Names.emplace_back(StringsBegin + Symbol.st_name);
  }
  return Result;
}
