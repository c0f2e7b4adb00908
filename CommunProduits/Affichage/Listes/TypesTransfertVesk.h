#pragma once

#include <cstdint>
#include <span>

#include "CommunProduits/Affichage/Listes/TypesListe.h"
#include "CommunProduits/Objets/Declarations/Requetes.h"

// The vocabulary of the two-list transfer panel: which of its lists, which movement is asked
// (TypeRequete), and its events. Elements are 32-bit identifiers that the owner chooses. As
// everywhere in the display libraries, an event's answer comes back through its last argument,
// which arrives holding the answer of a panel without handler.

enum class TypeListeSelection : uint8_t { Origine, Destination };

// Per element moved inside the destination: the element now at the old position and the one now
// at the new position.
using TTriEvent =
    TDelegue<void(TObject* Sender, uint32_t NouvelElementInf, uint32_t NouvelElementSup)>;
// Positions from 0 among the destination's data rows.
using TTriAcceptEvent =
    TDelegue<void(TObject* Sender, int32_t AOldPos, int32_t ANewPos, bool& AResultat)>;
using TRequeteAutoriser = TDelegue<void(TObject* Sender, bool& AResultat)>;
using TRequetePassage =
    TDelegue<void(TObject* Sender, uint32_t AElement, TypeRequete ATypeRequete, bool& AResultat)>;
using TRequeteTransfert =
    TDelegue<void(TObject* Sender, uint32_t Demandes, uint32_t Accordes, bool& AResultat)>;
using TPassageEvent = TDelegue<void(TObject* Sender, std::span<const uint32_t> AListeElements)>;
