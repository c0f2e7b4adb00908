#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Controles/Cadre.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Selection/ContenuSelec.h"
#include "CommunProduits/Affichage/Selection/TypeListeSelec.h"
#include "console/application/InstanciateurFrameAS.h"
#include "console/application/ListeServeursAdministresADistance.h"

class TKzPanelTitre;
class TKzSkinPanel;
class TListeSelec;
class TPopupMenu;

// One line of the page of the servers administered at a distance.
struct TypeAffServeurADistance {
  int32_t FValeurTri = 0;
  String Nom;
  String NomDomaine;  // the list's AdresseServeur
  uint16_t Port = 0;
  String Description;
  String IdentifiantUnique;  // the list's Identifiant

  bool operator==(const TypeAffServeurADistance&) const = default;
};

// The page's lines, kept in display order: by name, case ignored, with the user's collation; lines
// of one name in the order they came. Columns from 1: "Nom", "Nom domaine", "Port", "Description".
class TTableAffServeurADistance final : public TObject {
 public:
  KZ_CLASSE(TTableAffServeurADistance, TObject)
  explicit TTableAffServeurADistance(IPtr<IListeServeursAdministresADistance> AListe)
      : FListe(std::move(AListe)) {}

  // Emptied, then one line per entry of the list.
  void Recharger();
  void Vider() { FLignes.clear(); }
  // The line's number in display order.
  int32_t Ajouter(const TypeAffServeurADistance& ALigne);
  // Line ALigne becomes ANouvelle; its new number is returned.
  int32_t Remplacer(int32_t ALigne, const TypeAffServeurADistance& ANouvelle);
  int32_t GetNombre() const { return static_cast<int32_t>(FLignes.size()); }
  // Null for a number out of the table.
  const TypeAffServeurADistance* GetLigne(int32_t ALigne) const;
  const std::vector<TypeAffServeurADistance>& GetLignes() const { return FLignes; }

  static String TexteCellule(const TypeAffServeurADistance& ALigne, int32_t AColonne);
  static String TitreColonne(int32_t AColonne);
  static int32_t Comparer(const TypeAffServeurADistance& A, const TypeAffServeurADistance& B);

 private:
  const IPtr<IListeServeursAdministresADistance> FListe;
  std::vector<TypeAffServeurADistance> FLignes;
};

// What the page's selection frame asks: the lines of the table, the cells edited in place
// (written back to the list at once), the creation line added to the list, the removal of one
// server after a question, and the failures of these operations.
class TContenuServeursADistance : public TContenuSelec {
 public:
  KZ_CLASSE(TContenuServeursADistance, TContenuSelec)
  static constexpr int32_t kLongueurNom = 100;
  static constexpr int32_t kLongueurNomDomaine = 255;
  static constexpr int32_t kLongueurDescription = 255;
  static constexpr int32_t kLongueurPort = 30;

  TContenuServeursADistance(TTableAffServeurADistance& ATable,
                            IPtr<IListeServeursAdministresADistance> AListe, uint16_t APortDefaut);

  bool Valider(TListeSelec*, const TypeLignesSelec&, const TypeLignesSelec&) override {
    return true;
  }
  bool Charger(TListeSelec*, TypeLignesSelec&, TypeLignesSelec&, int32_t& ANombreLignes,
               bool) override;
  String GetTexteCellule(TListeSelec*, int32_t ACol, int32_t ALigne) override;
  String GetTexteTitre(TListeSelec*, int32_t ACol, TypeLigneTitre) override;
  String GetTexteTitreCourt(TListeSelec*, int32_t ACol, TypeLigneTitre) override;
  bool EstNonEditable(TListeSelec*, int32_t ACol, int32_t) override { return ACol < 1 || ACol > 4; }
  // An existing line is written back to the list; the creation line keeps the value until the
  // line is validated.
  bool EditerCellule(TListeSelec* AListe, TypeModeEditionSelec AMode, int32_t ACol,
                     int32_t& ALigne) override;
  // Debut: the new line takes its defaults; Ok: it is added to the list and the table.
  void SurEtatCreation(TListeSelec*, TypeEtatValidation AEtat) override;
  bool AutoriserSuppression(TListeSelec*, const TypeLignesSelec& ALignes,
                            String& AMessage) override;
  // The first line, after the user's Yes; the table is reloaded. Always false: the frame has
  // nothing more to remove.
  bool Supprimer(TListeSelec* AListe, const TypeLignesSelec& ALignes) override;
  // A cancellation (a name the list holds) is told and handled; anything else is not.
  bool GererException(int32_t, const Exception& AException) override;

  // The server of the first selected line becomes the active one through AInvocateur's
  // subscribers (IAbonneDemandeActionSurEntiteAdministrable).
  void Administrer(TListeSelec* AListe, const IPtr<IInvocateurMultipleInterface>& AInvocateur);

  const TypeAffServeurADistance& GetNouvelleLigne() const { return FNouvelleLigne; }
  uint16_t GetPortDefaut() const { return FPortDefaut; }

 protected:
  // The text typed over the edited cell, at most ALongueurMax characters; false when cancelled.
  virtual bool SaisirTexte(TListeSelec* AListe, int32_t ALongueurMax, String& ATexte);

 private:
  // The value of column ACol typed and checked into ALigne; false: refused, ALigne unchanged.
  bool EditerValeur(TListeSelec* AListe, int32_t ACol, TypeAffServeurADistance& ALigne);
  bool EditerPort(TListeSelec* AListe, uint16_t& APort);

  TTableAffServeurADistance& FTable;
  const IPtr<IListeServeursAdministresADistance> FListe;
  const uint16_t FPortDefaut;
  TypeAffServeurADistance FNouvelleLigne;
};

// The page "LISTESERVEURSADISTANCE": the title, the list of the servers administered at a
// distance with its creation line, and "Administrer" for the one selected line. Its popup menu
// offers "Administrer" and "Supprimer l'administration à distance" for one selected line.
// Lifetime: the entity outlives the page; the table and content live with the frame.
// Thread: main thread.
class TFrameASListeServeursADistance : public TImplemente<TKzSkinFrame, IContainerListeSelec> {
 public:
  KZ_CLASSE(TFrameASListeServeursADistance, TKzSkinFrame)
  // Empty texts take the defaults.
  TFrameASListeServeursADistance(TCleComposant ACle, TComponent* AOwner,
                                 TEntiteAdministrable& AEntite,
                                 IPtr<IListeServeursAdministresADistance> AListe,
                                 uint16_t APortDefaut, StringView ATitreListe,
                                 StringView ALibelleCreation);

  // At the first call makes the table and the content; then the table is read from the list
  // again and the frame refreshed.
  void Charger();
  void BtnAdministrerClick(TObject* ASender);
  // The content's removal of the lines the menu was built for.
  void SupprimerAdministrationClick(TObject* ASender);
  void InitialiserPopupMenuListeServeurs(TPopupMenu& AMenu, const TypeLignesSelec& ALignes);
  void PanelPrincipalResize();

  void NotifierChangementSelection(IListeSelec* AListe) override;
  void NotifierValidation(IListeSelec*, TypeEtatValidation) override {}
  void NotifierModification(IListeSelec*, int32_t, int32_t) override {}
  void NotifierEdition(IListeSelec*, bool) override {}
  void DemanderTaille(IListeSelec*, int32_t, int32_t) override {}

  TListeSelec* GetListeSelec() const { return FListeSelec; }
  const IPtr<IListeServeursAdministresADistance>& GetListe() const { return FListe; }
  TContenuServeursADistance* GetContenu() const { return FContenu; }
  TTableAffServeurADistance* GetTable() const { return FTable.get(); }
  TPopupMenu* GetPopupMenu() const { return FPopupMenu; }

  TKzSkinPanel* PanelPrincipal = nullptr;
  TKzPanelTitre* PanelTitreListe = nullptr;
  TKzSkinPanel* PanelBouton = nullptr;
  TKzButton* BtnAdministrer = nullptr;
  TKzSkinPanel* PanelListe = nullptr;

 protected:
  // Tests lend a content whose typing they script.
  virtual TContenuServeursADistance* CreerContenu(TTableAffServeurADistance& ATable);

  void InitialiserFrame() override;
  void AvantDestruction() override;
  void DoPostResize() override;

 private:
  void SurClicDroit(TListeSelec* AListe, TPoint APoint);

  TEntiteAdministrable& FEntite;
  const IPtr<IListeServeursAdministresADistance> FListe;
  const uint16_t FPortDefaut;
  const String FTitreListe;
  const String FLibelleCreation;
  TListeSelec* FListeSelec = nullptr;  // owned as a component
  TPopupMenu* FPopupMenu = nullptr;    // owned as a component
  TypeLignesSelec FLignesMenu;
  std::unique_ptr<TTableAffServeurADistance> FTable;
  TContenuServeursADistance* FContenu = nullptr;  // freed with the frame
};

// The factory of the page of the entity of the servers administered at a distance.
class TInstanciateurFrameASListeServeursADistance final : public TInstanciateurFrameAS {
 public:
  KZ_CLASSE(TInstanciateurFrameASListeServeursADistance, TInstanciateurFrameAS)
  TInstanciateurFrameASListeServeursADistance(TEntiteAdministrable& AEntite,
                                              IPtr<IListeServeursAdministresADistance> AListe,
                                              uint16_t APortDefaut, StringView ATitreListe,
                                              StringView ALibelleCreation)
      : TInstanciateurFrameAS(AEntite),
        FListe(std::move(AListe)),
        FPortDefaut(APortDefaut),
        FTitreListe(ATitreListe),
        FLibelleCreation(ALibelleCreation) {}

  TControl* CreerFrame(TComponent* AOwner) override;

 private:
  const IPtr<IListeServeursAdministresADistance> FListe;
  const uint16_t FPortDefaut;
  const String FTitreListe;
  const String FLibelleCreation;
};
