#pragma once

#include "CommunProduits/Serialisation/Textes/SerialisationXml.h"

// An event recorded in an operations journal as an object: it writes itself on the entry's
// element (TFSSerialisationXml) and gives the entry's text.
class IEvenementJournal : public IFSSerialisableXml {
 public:
  static constexpr TGUID IID{"{F31F45F0-DE67-4F49-BD61-6D4B84B04619}"};
  using Parent = IFSSerialisableXml;

  virtual String GetMessage() = 0;
};
