#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/Cadre.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Selection/KzInfoColonneClientGraphique.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Objets/Modele/Possede.h"
#include "CommunProduits/ServicesServeur/XiIPPosteConnecte.h"
#include "console/pages/GestionCacheParametresSecurite.h"

// A view that shows something for a while; what ending it means belongs to the page holding it.
class IAffichageTemporaire : public IInterface {
 public:
  static constexpr TGUID IID{"{C5DB9EBB-40FC-469A-9851-109A025BC94D}"};
  using Parent = IInterface;

  virtual void TerminerAffichageTemporaire() = 0;
};

class TFrameCP_PanneauControleSecuriteClientServeur;

// One column of the machines' list: its cells and its title drawn by the panel.
class TInfoColonneQovSortedStringListIPPosteConnecte final : public TKzInfoColonneClientGraphique {
 public:
  KZ_CLASSE(TInfoColonneQovSortedStringListIPPosteConnecte, TKzInfoColonneClientGraphique)
  TInfoColonneQovSortedStringListIPPosteConnecte(
      TFrameCP_PanneauControleSecuriteClientServeur& AFiche, int32_t AColonne, TKzSkinListe& AListe,
      StringView ANom, int32_t ALargeur, StringView AHint);

  void DessinerCellule(int32_t ACol, int32_t ARow, TRect& ARect, TListQovDrawState AState) override;
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, TRect& ARect,
                            TListQovDrawState AState) override;

 private:
  TFrameCP_PanneauControleSecuriteClientServeur& FFiche;
  int32_t FColonne;
};

// The security control panel of an administered server's client/server security page: the
// machines that reached the server over TCP lately (time of the last event, address and machine,
// suspension, number of suspensions), a refresh button and the release of the suspended
// addresses. It reads the security cache; the owning page reloads it and does the release
// through the two events. Main thread.
class TFrameCP_PanneauControleSecuriteClientServeur
    : public TImplemente<TKzFrame, IAffichageTemporaire> {
 public:
  KZ_CLASSE(TFrameCP_PanneauControleSecuriteClientServeur, TKzFrame)
  TFrameCP_PanneauControleSecuriteClientServeur(TCleComposant ACle, TComponent* AOwner);

  void TerminerAffichageTemporaire() override {}

  // The level and the machines of ACache, then the list rebuilt.
  void RemplirDepuisCache(const TGestionCacheParametresSecurite& ACache);
  // The same from the values themselves.
  void Charger(int32_t ANiveauSecurite, const TArrayIPsPosteConnecte& APostes);
  // The caption of the level, the order of the sort column, the rows and the columns.
  void ConfigurerListe();
  // The records of the table with ARecord's address.
  int32_t NombreEnregistremenIPDansListeIPPosteConnecte(const TypeIPPosteConnecte& ARecord) const;

  void QovSpeedButtonRafraichirClick(TObject* ASender);
  void KzbsSkinButtonViderListeIPSuspendues1Click(TObject* ASender);
  void QovSortedStringListIPPosteConnecteResize(TObject* ASender);

  // Data row ARow's record in the current order; false past the records.
  bool LirePoste(int32_t ARow, TypeIPPosteConnecte& APoste) const;
  // What the cells of a record show; ABold / AItalique: the address column's font.
  String TexteCellule(int32_t AColonne, const TypeIPPosteConnecte& APoste, bool& AGras,
                      bool& AItalique) const;
  void DessinerCellule(int32_t AColonne, int32_t ARow, const TRect& ARect,
                       TListQovDrawState AState);
  void DessinerTitre(int32_t AColonne, const TRect& ARect);

  int32_t GetNiveauSecurite() const { return FNiveauSecurite; }
  uint8_t GetModeTri() const { return FModeTri; }

  TNotifyEvent SurRafraichir;
  TNotifyEvent SurViderListeIPSuspendues;

  TKzSkinPanel* PanelDerniereConnexion = nullptr;
  TKzSkinPanel* Panel1 = nullptr;
  TKzLabel* LabelDerniereConnexion = nullptr;
  TKzButton* QovSpeedButtonRafraichir = nullptr;
  TKzSkinPanel* QovPanelIPPosteConnecte = nullptr;
  TKzLabel* LabelIPPosteConnecte = nullptr;
  TKzSkinListe* QovSortedStringListIPPosteConnecte = nullptr;
  TKzSkinPanel* PanelBas = nullptr;
  TKzButton* KzbsSkinButtonViderListeIPSuspendues1 = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  void ChargerPostes(const TArrayIPsPosteConnecte& APostes);
  // FModeTri from the list's first sort column; none known gives the order by time.
  void LireModeTri();
  void TrisChanges(TObject* ASender, const std::vector<int32_t>& ATris);

  int32_t FNiveauSecurite = 0;
  uint8_t FModeTri = 1;
  TPossede<TXiIPPosteConnecte> FTablePostes;
};
