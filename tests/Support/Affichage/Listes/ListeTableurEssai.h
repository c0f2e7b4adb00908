#pragma once

#include <array>
#include <initializer_list>
#include <utility>

#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Listes/InstanciateursServicesListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Affichage/Widgets/DatesCalendrier.h"
#include "tests/Support/Affichage/Listes/TablePeinte.h"

// The list services of a test: only the statistics factory, the one the test gives (none at
// first).
class TServicesStatistiquesEssai final
    : public TImplemente<TObjetInterfacable, IInstanciateursServicesListe> {
 public:
  TServicesStatistiquesEssai() : TImplemente(true) {}
  IPtr<IInstanciateurStatistiquesListe> Statistiques;

  IPtr<IInstanciateurFicheChoixColonne> GetInstanciateurFicheChoixColonne() override {
    return nullptr;
  }
  IPtr<IInstanciateurVisuTableAff> GetInstanciateurVisuTableAff() override { return nullptr; }
  IPtr<IInstanciateurStatistiquesListe> GetInstanciateurStatistiquesListe() override {
    return Statistiques;
  }
};

// A list of 200 rows over an Xi table on a form of its own, one title row, columns A to E: a name
// ("ligne 0" ...), a whole number (the row's index modulo 17), a decimal (that number halved), a
// date (that many days after 1 March 2024) and one of five towns. Its data row r (from 1) is grid
// row r. The form belongs to the application, which frees it.
class TListeTableurEssai {
 public:
  static constexpr int32_t kLignes = 200;
  static constexpr std::array<const char16_t*, 5> kVilles{u"Lyon", u"Brest", u"Nancy", u"Metz",
                                                         u"Albi"};

  TListeTableurEssai() {
    TCustomXi::ReinitialiserCompteurBases();
    FTable = Creer<TTablePeinte>();
    for (int32_t i = 0; i < kLignes; ++i) FTable->Ajouter(Format(u"ligne %d", {i}), i);
    FTable->Afficher();
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(100, 100, 700, 500);
    FFiche->Show();
    FHote = CreerComposant<TKzSkinListe>(FFiche);
    FHote->SetParent(FFiche);
    FHote->SetBounds(0, 0, 600, 400);
    const TTablePeinte& table = *FTable;
    const auto ajouter = [this](StringView ANom, TColonneFonction::TRemplir ARemplir) {
      FHote->AjouterColonne(new TColonneFonction(ANom, 90, std::move(ARemplir)));
    };
    ajouter(u"Nom", [&table](uint32_t A, TypeInfosCell& I) {
      I.CreateStd(table.Contenu(A)->texte, taLeftJustify, u"");
      return true;
    });
    ajouter(u"Nombre", [&table](uint32_t A, TypeInfosCell& I) {
      I.CreateNombre(table.Contenu(A)->nombre % 17, 0, azVide, false);
      return true;
    });
    ajouter(u"Moitie", [&table](uint32_t A, TypeInfosCell& I) {
      I.CreateNombre((table.Contenu(A)->nombre % 17) / 2.0, 1, azVide, false);
      return true;
    });
    ajouter(u"Date", [&table](uint32_t A, TypeInfosCell& I) {
      I.CreateDate(EncoderDate(2024, 3, 1) + table.Contenu(A)->nombre % 17, 0, 0);
      return true;
    });
    ajouter(u"Ville", [&table](uint32_t A, TypeInfosCell& I) {
      I.CreateStd(kVilles[static_cast<size_t>(table.Contenu(A)->nombre) % kVilles.size()],
                  taLeftJustify, u"");
      return true;
    });
    FHote->SetFixedCols(0);
    FHote->SetInterfaceur(IPtr<IInterfaceurListe>(static_cast<IInterfaceurListe*>(FTable)));
    FHote->SetNombreLignes(FTable->GetNombreLignes());
  }
  ~TListeTableurEssai() {
    Application()->DestroyComponents();
    Detruire(FTable);
  }
  TListeTableurEssai(const TListeTableurEssai&) = delete;
  TListeTableurEssai& operator=(const TListeTableurEssai&) = delete;

  TKzSkinListe& Hote() const { return *FHote; }
  TVeskListe& Grille() const { return *FHote->GetListe(); }
  TForm& Fiche() const { return *FFiche; }
  TTablePeinte& Table() const { return *FTable; }

  // A mouse message of the host's or the grid's at a point of its client area.
  static void Souris(TWinControl& AControle, UINT AMessage, TPoint APoint, WPARAM AEtat) {
    AControle.Perform(AMessage, AEtat, MAKELPARAM(APoint.X, APoint.Y));
  }
  // A press at ADe, a move with the button held at each of AVia, the release at the last point.
  static void Glisser(TWinControl& AControle, TPoint ADe, std::initializer_list<TPoint> AVia,
                      WPARAM AModificateurs = 0) {
    Souris(AControle, WM_LBUTTONDOWN, ADe, MK_LBUTTON | AModificateurs);
    TPoint dernier = ADe;
    for (const TPoint point : AVia) {
      Souris(AControle, WM_MOUSEMOVE, point, MK_LBUTTON | AModificateurs);
      dernier = point;
    }
    Souris(AControle, WM_LBUTTONUP, dernier, AModificateurs);
  }
  // The middle of grid cell (ACol, ARow) in the host's (grid's) client coordinates; the column
  // header above it, the row header left of it.
  TPoint CentreCellule(int32_t ACol, int32_t ARow) const {
    const TRect r = Grille().CellRect(ACol, ARow);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  TPoint EnteteColonne(int32_t ACol) const {
    const TPoint centre = CentreCellule(ACol, 0);
    return {Grille().GetLeft() + centre.X, Grille().GetTop() / 2};
  }
  TPoint EnteteLigne(int32_t ARow) const {
    return {Grille().GetLeft() / 2, Grille().GetTop() + CentreCellule(0, ARow).Y};
  }

 private:
  TTablePeinte* FTable = nullptr;
  TForm* FFiche = nullptr;
  TKzSkinListe* FHote = nullptr;
};
