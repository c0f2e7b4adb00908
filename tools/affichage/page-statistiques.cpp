/*
 * Fills an in-memory table with generated rows and shows it in a skinned list through four
 * columns. Each row is computed from its index, so the same count gives the same data again. The
 * columns hold no data: for each cell asked for, a column fetches the row from the table by number
 * and fills in the field it stands for. The columns refer to the table, so it must outlive them; a
 * carrier component owned by the parent receives both grid and table.
 */
#include "tools/affichage/page-statistiques.h"

#include <array>

#include "CommunProduits/Affichage/Listes/ColonnesListe.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Listes/XiTableAffListe.h"
#include "CommunProduits/Affichage/Statistiques/InstanciateurStatistiquesListe.h"
#include "CommunProduits/Affichage/Widgets/DatesCalendrier.h"
#include "CommunProduits/Base/Format.h"
#include "tools/affichage/porteur-liste.h"

namespace {

// Indexed directly by the ville field, so the number of names must stay in step with the final % 7
// that computes it.
constexpr std::array<const char16_t*, 7> kVilles{u"Brest",  u"Lyon",  u"Nantes", u"Nice",
                                                 u"Rennes", u"Tours", u"Vannes"};

struct TypeLigneStatistique {
  String nom;
  int32_t numero = 0;
  double note = 0;
  double naissance = 0;
  int32_t ville = 0;
  bool visible = false;
  int32_t rang = 0;
};
KZ_DECRIRE_ENREGISTREMENT(TypeLigneStatistique, KZ_CHAMP(nom), KZ_CHAMP(numero), KZ_CHAMP(note),
                          KZ_CHAMP(naissance), KZ_CHAMP(ville), KZ_CHAMP(visible), KZ_CHAMP(rang))

// A flat table: every row shown, in insertion order.
class TTableStatistiques final : public TXiTableAffListe<TypeLigneStatistique> {
 public:
  // The two names given are those of the record's fields rang and visible; renaming either field
  // means changing its string here.
  TTableStatistiques() { DeclarerChampsArborescence(u"", u"", u"", u"", u"rang", u"visible"); }
  // Offers no comparison for any column: it returns false and leaves the int& as the caller set
  // it.
  bool ComparerColonneT(const TypeLigneStatistique&, const TypeLigneStatistique&, int32_t,
                        int&) override {
    return false;
  }

 protected:
  ~TTableStatistiques() override = default;
};

// Values spread without pattern: marks from 0 to 20 by halves, births over three years, towns
// unevenly.
TTableStatistiques* TableStatistiques(int32_t ALignes) {
  auto* table = Creer<TTableStatistiques>();
  const double rentree = EncoderDate(2012, 1, 1);
  for (int32_t i = 0; i < ALignes; ++i) {
    TypeLigneStatistique ligne;
    ligne.numero = i + 1;
    ligne.nom = Format(u"Élève %d", {i + 1});
    // The residue runs from 0 to 40 and the division by 2.0 keeps the halves: index 1 gives 37 /
    // 2.0 = 18.5, index 2 gives 74 % 41 = 33, so 16.5.
    ligne.note = ((i * 37) % 41) / 2.0;
    // 1096 days cover 2012, a leap year, 2013 and 2014: offsets 0 to 1095 end on 31 December 2014.
    ligne.naissance = rentree + (i * 131) % 1096;
    // Residues 7 to 10 fold back onto 0 to 3, which makes the spread uneven: index 3 gives 18 % 11
    // = 7, then 0. The pattern repeats every eleven rows and yields indices 0, 2, 3, 4 and 6.
    ligne.ville = (i * i + 3 * i) % 11 % 7;
    table->AjouterArticle(ligne);
  }
  // Run once the last row is in: rows are added with visible false and rang 0.
  table->RecalculerVisibles();
  table->Retrier();
  return table;
}

class TColonneStatistique final : public TInfoColonne {
 public:
  enum TypeContenu : uint8_t { csNom, csNote, csNaissance, csVille };
  TColonneStatistique(StringView ATitre, int32_t ALargeur, TypeContenu AContenu,
                      TTableStatistiques& ATable)
      : TInfoColonne(ATitre, ALargeur, u""), FContenu(AContenu), FTable(ATable) {
    SetTitres(ATitre, ATitre);
  }
  // A number with no row behind it returns false before AInfo is touched. Otherwise FContenu picks
  // the one field this column shows.
  bool GetInfosCell(uint32_t ANumero, TListQovDrawState&, TypeInfosCell& AInfo) override {
    const TypeLigneStatistique* ligne = FTable.Contenu(ANumero);
    if (!ligne) return false;
    switch (FContenu) {
      case csNom:
        AInfo.CreateStd(ligne->nom, taLeftJustify, u"");
        break;
      case csNote:
        AInfo.CreateNombre(ligne->note, 1, azDefaut, false);
        break;
      case csNaissance:
        AInfo.CreateDate(ligne->naissance, dfAnnee4Digits, 0);
        break;
      case csVille:
        AInfo.CreateStd(kVilles[ligne->ville], taLeftJustify, u"");
        break;
    }
    return true;
  }

 private:
  TypeContenu FContenu;
  TTableStatistiques& FTable;
};

// Returns null for the two services it does not offer, so a caller has to test what it gets; the
// statistics maker is a new object at each request.
class TServicesListeStatistiques final
    : public TImplemente<TObjetInterfacable, IInstanciateursServicesListe> {
 public:
  TServicesListeStatistiques() : TImplemente(true) {}
  IPtr<IInstanciateurFicheChoixColonne> GetInstanciateurFicheChoixColonne() override {
    return nullptr;
  }
  IPtr<IInstanciateurVisuTableAff> GetInstanciateurVisuTableAff() override { return nullptr; }
  IPtr<IInstanciateurStatistiquesListe> GetInstanciateurStatistiquesListe() override {
    return IPtr<IInstanciateurStatistiquesListe>(Creer<TInstanciateurStatistiquesListe>());
  }

 protected:
  ~TServicesListeStatistiques() override = default;
};

}  // namespace

TKzSkinListe* CreerPageStatistiques(TWinControl& AParent, int32_t ALignes) {
  TTableStatistiques* table = TableStatistiques(ALignes);
  auto* liste = CreerComposant<TKzSkinListe>(&AParent);
  liste->SetName(u"ListeStatistiques");
  liste->SetParent(&AParent);
  liste->SetBounds(8, 8, AParent.GetClientWidth() - 16, AParent.GetClientHeight() - 16);
  TVeskListe& grille = *liste->GetListe();
  // BeginUpdate tells whether this call opened the update; EndUpdate is called only in that case,
  // which keeps the pair balanced.
  const bool ouvert = liste->BeginUpdate();
  const auto colonne = [&](StringView ATitre, int32_t ALargeur,
                           TColonneStatistique::TypeContenu AContenu) {
    return new TColonneStatistique(ATitre, ALargeur, AContenu, *table);
  };
  grille.AjouterColonne(colonne(u"Élève", 110, TColonneStatistique::csNom));
  grille.AjouterColonne(colonne(u"Note", 70, TColonneStatistique::csNote));
  grille.AjouterColonne(colonne(u"Naissance", 100, TColonneStatistique::csNaissance));
  grille.AjouterColonne(colonne(u"Ville", 90, TColonneStatistique::csVille));
  auto* porteur = CreerComposant<TPorteurListe>(&AParent);
  porteur->Porter(&grille, table);
  grille.SetInterfaceur(IPtr<IInterfaceurListe>(static_cast<IInterfaceurListe*>(table)));
  // The grid's count includes its fixed rows: 200 pupils under one fixed row make 201.
  grille.SetRowCount(table->GetNombreLignes() + grille.GetFixedRows());
  liste->SetAvecBouton(bStat, true);
  if (ouvert) liste->EndUpdate();
  return liste;
}

IPtr<IInstanciateursServicesListe> CreerServicesListeStatistiques() {
  return IPtr<IInstanciateursServicesListe>(Creer<TServicesListeStatistiques>());
}
