/*
 * Resizes and reorders the size blocks of a grid's columns and rows. Changes of count go through
 * ModifierExtents, which checks the index and the new count before touching the block;
 * MettreAJourExtents expresses a target count as an insertion or removal at the end.
 */
#include "CommunProduits/Affichage/Listes/EtenduesGrille.h"

#include <algorithm>

#include "CommunProduits/Affichage/Listes/TypesListe.h"

void ModifierExtents(TEtendues& AExtents, int32_t AIndex, int32_t AAmount, int32_t ADefault) {
  if (AAmount == 0) return;
  const int32_t ancien = NombreExtents(AExtents);
  if (AIndex < 0 || AIndex > ancien) throw EInvalidListOperation(u"Index de grille hors limites");
  // Summed in 64 bits so that a large AAmount cannot overflow before the range checks.
  const int64_t nouveau = int64_t{ancien} + AAmount;
  if (nouveau < 0) throw EInvalidListOperation(u"Trop de lignes ou colonnes supprimées");
  if (nouveau > kEtenduesMax) throw EInvalidListOperation(u"Grille trop grande pour l'opération");
  if (nouveau == 0) {
    TEtendues().swap(AExtents);
    return;
  }
  AExtents.resize(static_cast<size_t>(nouveau) + 1);
  // Sizes after the insertion point are overwritten too: 10, 20, 30 with one item inserted at 1
  // and a default of 5 becomes 10, 5, 5, 5.
  if (AIndex < nouveau) std::fill(AExtents.begin() + AIndex + 1, AExtents.end(), ADefault);
  AExtents[0] = static_cast<int32_t>(nouveau);
}

void MettreAJourExtents(TEtendues& AExtents, int32_t ANewCount, int32_t ADefault) {
  const int32_t ancien = NombreExtents(AExtents);
  ModifierExtents(AExtents, ancien, ANewCount - ancien, ADefault);
}

void DeplacerExtent(TEtendues& AExtents, int32_t AFrom, int32_t ATo) {
  if (AExtents.empty() || AFrom == ATo) return;
  const int32_t nombre = NombreExtents(AExtents);
  if (AFrom < 0 || ATo < 0 || AFrom >= nombre || ATo >= nombre)
    throw EInvalidListOperation(u"Index de grille hors limites");
  const auto de = AExtents.begin() + AFrom + 1;
  const auto vers = AExtents.begin() + ATo + 1;
  // Moving item 0 to 2 turns 10, 20, 30 into 20, 30, 10.
  if (AFrom < ATo)
    std::rotate(de, de + 1, vers + 1);
  else
    std::rotate(vers, de, de + 1);
}
