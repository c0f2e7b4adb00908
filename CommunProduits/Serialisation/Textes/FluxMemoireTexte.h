#pragma once

#include "CommunProduits/Objets/Fichiers/Encodages.h"
#include "CommunProduits/Serialisation/Flux.h"

// An in-memory stream whose whole content reads back as text (the encoding of its byte-order
// mark, else the default given).
class TFluxMemoireTexte : public TFluxMemoire {
 public:
  using TFluxMemoire::TFluxMemoire;

  // The whole stream from its start; returns its size in bytes, mark included.
  int32_t LireContenu(String& AContenu, const TEncodageTexte& AEncodageParDefaut) const;
};
