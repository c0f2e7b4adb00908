#pragma once

#include "CommunProduits/Objets/TypeInfo/Attributs.h"
#include "CommunProduits/Serialisation/Formateur.h"

// The built-in serialisers (TSerialiseur_): each reads (AMode true) or writes one value through the
// formatter's operation of its type.
class TBaseSerialiseur {
 public:
  TBaseSerialiseur() = delete;

  static void SerialiserBool(bool AMode, void* AContenu, IFormatter& AFormateur);
  static void SerialiserChar(bool AMode, void* AContenu, IFormatter& AFormateur);
  static void SerialiserInteger(bool AMode, void* AContenu, IFormatter& AFormateur);
  static void SerialiserWord(bool AMode, void* AContenu, IFormatter& AFormateur);
  static void SerialiserCardinal(bool AMode, void* AContenu, IFormatter& AFormateur);
  static void SerialiserDouble(bool AMode, void* AContenu, IFormatter& AFormateur);
  static void SerialiserTDateTime(bool AMode, void* AContenu, IFormatter& AFormateur);
  static void SerialiserString(bool AMode, void* AContenu, IFormatter& AFormateur);

  // Fallbacks for types smaller than the form they share: T is written widened by its sign in the
  // form of TForme (4-byte integers, 2-byte characters, doubles), read into a temporary, and only
  // the value's own bytes are stored. Instantiated for the 1- and 2-byte integers, the one-byte
  // characters (as uint8_t) and singles.
  template <class T, class TForme>
  static void SerialiserElargi(bool AMode, void* AContenu, IFormatter& AFormateur);
};
