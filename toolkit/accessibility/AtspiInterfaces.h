// The AT-SPI interfaces the tree's objects answer on the bus: Accessible, Component and the
// application's Application and Cache (AtspiObjects.cpp); Action and Text (AtspiActionText.cpp).
#pragma once
#include <vector>

struct sd_bus;
struct sd_bus_slot;
class TAtspiTree;

// Adds every interface to Bus for Tree's objects; the slots are the caller's to free.
void RegisterAtspiInterfaces(TAtspiTree& Tree, sd_bus* Bus, std::vector<sd_bus_slot*>& Slots);
void RegisterAtspiActionAndText(TAtspiTree& Tree, sd_bus* Bus, std::vector<sd_bus_slot*>& Slots);
