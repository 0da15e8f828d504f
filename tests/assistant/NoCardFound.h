// What a person sees when the assistant lists installed cards and finds none, whatever the
// reason (no driver library, a driver that cannot count, an error count, cards without text):
// the list says so, the header names the card as not found, no box comes up, and the start goes
// on, with the help window at the assistant's first tick.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assistant/HelpForm.h"
#include "assistant/SetupSupporter.h"
#include "assistant/SupportForms.h"
#include "toolkit/controls/Application.h"
#include "toolkit/display/headless/HeadlessDisplay.h"
#include "toolkit/widgets/Label.h"
#include "toolkit/widgets/Memo.h"
#include "toolkit/widgets/MessageBoxes.h"

// Call once the deferred set-up has run; Header is the header as the person should read it.
inline void ExpectNoCardFound(TApplication& App, TSetupSupporter& Sup,
                              const std::string& Header) {
  EXPECT_TRUE(ScriptedBoxes().Shown().empty());
  ASSERT_NE(Sup.PCIForm(), nullptr);
  EXPECT_TRUE(Sup.PCIForm()->Visible());
  EXPECT_EQ(Sup.PCIForm()->PCIMemo->Lines().Lines(), std::vector<std::string>{"No Card Found"});
  EXPECT_EQ(Sup.HeaderLabel()->Caption(), Header);
  App.RunFor(100);
  EXPECT_TRUE(Sup.HelpForm()->Visible()) << "the start did not go on to the help window";
}
