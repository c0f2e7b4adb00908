#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "CommunProduits/Plateforme/DocumentXml.h"

// A document read from an XML text held by the test.
inline IDocumentXml ChargerXml(std::string_view ATexte) {
  return TDocumentXml::Charger(
      std::span(reinterpret_cast<const uint8_t*>(ATexte.data()), ATexte.size()));
}
