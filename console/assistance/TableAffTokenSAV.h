#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Listes/XiTableAffListe.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"

// One support access: granted to the maker's support (revocation mode) or a person or resource
// to grant one to (creation mode). Rows carry no secret.
struct TypeTokenSAV {
  bool Visible = false;
  // The position in the manager's default order.
  int32_t ChampTri = 0;
  // The token's identity for its manager.
  uint32_t Numero = 0;
  String GenreRessource;
  String Nom;
  String Prenom;
  String Droits;
  TDateTime DateFinValidite;
  bool Coche = false;
  // The display rank the sorts write, so that ChampTri keeps the default order.
  int32_t RangAffiche = 0;
};
// The fields the list's adapter reaches by name.
KZ_DECRIRE_ENREGISTREMENT(TypeTokenSAV, KZ_CHAMP(Visible), KZ_CHAMP(RangAffiche))

enum TypeColonneListeTokenSAV : uint8_t {
  colCoche,
  colGenre,
  colNom,
  colPrenom,
  colNature,
  colValidite
};
inline constexpr size_t kNombreColonnesTokenSAV = 6;

// The rows of the support access list, shown when Visible, ordered on one column in the list's
// first sort direction. The check and nature columns, and rows equal on the column, keep the
// default order (ChampTri). Main thread.
class TTableAffTokenSAV final : public TXiTableAffListe<TypeTokenSAV> {
 public:
  KZ_CLASSE(TTableAffTokenSAV, TXiTableAffListe<TypeTokenSAV>)
  TTableAffTokenSAV();

  TypeColonneListeTokenSAV GetColonneTri() const { return FColonneTri; }
  // Re-sorts.
  void SetColonneTri(TypeColonneListeTokenSAV AColonne);
  // False when the row does not exist.
  bool BasculerCoche(uint32_t ANumeroArticle);
  // The Numero of the checked rows, in the table's order of rows (not the display's).
  std::vector<uint32_t> NumerosCoches();

  // What a new access is granted for, set by the form when creation is confirmed.
  String Ticket;
  int32_t NbJours = 0;

  int ComparerPourTri(const void* AArticle1, const void* AArticle2) override;
  bool FiltreLigneT(const TypeTokenSAV& ALigne) override { return ALigne.Visible; }

 protected:
  ~TTableAffTokenSAV() override;

 private:
  TypeColonneListeTokenSAV FColonneTri = colValidite;
};
