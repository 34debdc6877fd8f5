#pragma once

namespace scan {

// The cores this process may run on: those it is pinned to, where the
// system says, rather than all there are.
unsigned CoresToRunOn();

}  // namespace scan
