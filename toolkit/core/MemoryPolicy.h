// How the program's heap behaves: large blocks (a photograph's decoding buffers, a window's
// working memory) come from the heap and freed memory stays there for the next use, instead of
// each large block being a fresh mapping that is unmapped when freed. Touching fresh memory
// costs a page fault every 4 KB, which on a virtual machine costs more than decoding the
// photograph itself; memory kept in the heap is touched once. Called once, at start-up, before
// any thread starts.
#pragma once

void UseProgramMemoryPolicy();
