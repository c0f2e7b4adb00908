#include "tools/affichage/utilisateurs-connectes-demo.h"

#include <array>

#include "CommunProduits/Affichage/Listes/ColonnesListe.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Listes/XiTableAffListe.h"
#include "CommunProduits/Base/Format.h"
#include "tools/affichage/porteur-liste.h"

namespace {

using C = TypeColonneUtilisateurConnecte;

constexpr std::array<const char16_t*, 10> kNoms{u"Bernard", u"Dupont",  u"Étienne", u"Favre",
                                                u"Garnier", u"Hébert",  u"Lambert", u"Moreau",
                                                u"Perrin",  u"Rousseau"};
constexpr std::array<const char16_t*, 3> kBases{u"Emplois du temps 2026", u"Examens 2026",
                                                u"Rentrée 2027"};
constexpr std::array<const char16_t*, 3> kEtats{u"Connecté", u"Inactif", u"En cours de travail"};
constexpr std::array<const char16_t*, 3> kApplications{u"Client", u"Web", u"Mobile"};

struct TypeUtilisateurDemo {
  int32_t numero = 0;
  bool visible = false;
  int32_t rang = 0;
};
KZ_DECRIRE_ENREGISTREMENT(TypeUtilisateurDemo, KZ_CHAMP(numero), KZ_CHAMP(visible), KZ_CHAMP(rang))

// A flat table in insertion order; every text follows from the user's number.
class TTableUtilisateursDemo final : public TXiTableAffListe<TypeUtilisateurDemo> {
 public:
  TTableUtilisateursDemo() { DeclarerChampsArborescence(u"", u"", u"", u"", u"rang", u"visible"); }
  bool ComparerColonneT(const TypeUtilisateurDemo&, const TypeUtilisateurDemo&, int32_t,
                        int&) override {
    return false;
  }

 protected:
  ~TTableUtilisateursDemo() override = default;
};

String Texte(int32_t ANumero, C AColonne) {
  switch (AColonne) {
    case C::TCUC_Poste:
      return Format(u"PC-SALLE-%.2d", {ANumero});
    case C::TCUC_NomUtil:
      return Format(u"%s %d", {String(kNoms[ANumero % kNoms.size()]), ANumero});
    case C::TCUC_Base:
      return kBases[ANumero % 7 % kBases.size()];
    case C::TCUC_Mode:
      return ANumero % 4 == 0 ? u"Modif." : u"Consult.";
    case C::TCUC_EtatCnx:
      return kEtats[ANumero * ANumero % 5 % kEtats.size()];
    case C::TCUC_DureeCnx:
      return Format(u"%dh%.2d", {ANumero * 17 % 9, ANumero * 23 % 60});
    case C::TCUC_Appli:
      return kApplications[ANumero % 11 % kApplications.size()];
  }
  return {};
}

class TColonneUtilisateurDemo final : public TInfoColonne {
 public:
  TColonneUtilisateurDemo(C AColonne, TTableUtilisateursDemo& ATable)
      : TInfoColonne(NomColonneUtilisateurConnecte(AColonne), LargeurParDefaut(AColonne), u""),
        FColonne(AColonne),
        FTable(ATable) {
    SetTitres(Libelle(AColonne), LibelleLong(AColonne));
  }
  bool GetInfosCell(uint32_t ANumero, TListQovDrawState&, TypeInfosCell& AInfo) override {
    const TypeUtilisateurDemo* ligne = FTable.Contenu(ANumero);
    if (!ligne) return false;
    AInfo.CreateStd(Texte(ligne->numero, FColonne), taLeftJustify, u"");
    return true;
  }

 private:
  C FColonne;
  TTableUtilisateursDemo& FTable;
};

}  // namespace

TKzSkinListe* CreerListeUtilisateursConnectes(TWinControl& AParent, int32_t AUtilisateurs) {
  auto* table = Creer<TTableUtilisateursDemo>();
  for (int32_t i = 1; i <= AUtilisateurs; ++i) table->AjouterArticle({.numero = i});
  table->RecalculerVisibles();
  table->Retrier();
  auto* liste = CreerComposant<TKzSkinListe>(&AParent);
  liste->SetName(u"ListeUtilisateursConnectes");
  liste->SetParent(&AParent);
  TVeskListe& grille = *liste->GetListe();
  const bool ouvert = liste->BeginUpdate();
  for (const C colonne : kColonnesUtilisateursConnectes)
    grille.AjouterColonne(new TColonneUtilisateurDemo(colonne, *table));
  auto* porteur = CreerComposant<TPorteurListe>(&AParent);
  porteur->Porter(&grille, table);
  grille.SetInterfaceur(IPtr<IInterfaceurListe>(static_cast<IInterfaceurListe*>(table)));
  grille.SetRowCount(table->GetNombreLignes() + grille.GetFixedRows());
  if (ouvert) liste->EndUpdate();
  return liste;
}

int32_t NombreUtilisateurs(TKzSkinListe& AListe) {
  const TVeskListe& grille = *AListe.GetListe();
  return grille.GetRowCount() - grille.GetFixedRows();
}

String TexteCelluleUtilisateur(TKzSkinListe& AListe, int32_t ALigne, C AColonne) {
  TVeskListe& grille = *AListe.GetListe();
  uint32_t numero = 0;
  auto* colonne = AListe.GetInfoColonneParNom(NomColonneUtilisateurConnecte(AColonne));
  if (!colonne || !grille.GetNumeroArticle(ALigne + grille.GetFixedRows(), numero, false))
    return {};
  TListQovDrawState etat;
  TypeInfosCell cellule;
  if (!colonne->GetInfosCell(numero, etat, cellule)) return {};
  return cellule.ToString(iceCsv);
}
