// TIconList: one icon in several sizes, as a program gives it to the display for its windows.
// The images lie one after the other in one array: each is its width, its height, then width x
// height pixels 0xAARRGGBB (straight alpha, rows top first). That is the layout desktops read
// (_NET_WM_ICON), so a back end hands it on as it is, and the windows share one copy.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class TIconList {
 public:
  // Appends an image of Width x Height; returns where its pixels go (all transparent until
  // written). Valid until the next Add.
  uint32_t* Add(int Width, int Height) {
    FItems.push_back(uint32_t(Width));
    FItems.push_back(uint32_t(Height));
    FItems.resize(FItems.size() + size_t(Width) * size_t(Height), 0);
    return FItems.data() + FItems.size() - size_t(Width) * size_t(Height);
  }
  bool Empty() const { return FItems.empty(); }
  // Every item, sizes and pixels, in the order above.
  const std::vector<uint32_t>& Items() const { return FItems; }

 private:
  std::vector<uint32_t> FItems;
};
