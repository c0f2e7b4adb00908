#pragma once

#include <vector>

class IInformationApplication;
class TActionMenuVesk;  // an entry of the menu; none is made while the menu is never shown
class TMenuItem;

// The internal-use menu of the maker's staff. Its least form: no machine is marked to show it
// yet, so it is never filled and never shown, and the window's debug items stay hidden under
// it. Main thread.
class TMenuVesk {
 public:
  TMenuVesk() = delete;

  // Fills AMenu with AActions and the environment choice when the menu may be shown, and tells
  // whether it may; AInformation may be null.
  static bool Configurer(TMenuItem& AMenu, IInformationApplication* AInformation,
                         const std::vector<TActionMenuVesk*>& AActions);
};
