#pragma once

#include <functional>

#include "CommunProduits/Application/DossierSpecial.h"

// The console's operations journal, implemented by the shared server services: declared here so
// that the common start-up can register it without linking them.
class IAdminJournalEvenement : public IInterface {
 public:
  static constexpr TGUID IID{"{24A6FF4A-5EB8-4B68-8A9A-7972CABB2CAF}"};
  using Parent = IInterface;
};

// Given by the program: the journal, made from the special folders.
using TypeFabriqueAdminJournalEvenement =
    std::function<IPtr<IAdminJournalEvenement>(const IPtr<IDossierSpecial>& ADossierSpecial)>;
