#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "CommunProduits/Affichage/Controles/ModeleAffichage.h"
#include "CommunProduits/Affichage/Noyau/Timer.h"
#include "CommunProduits/Affichage/Plateforme/Menus.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"

// The bar that shows one display collection as a row (or a column) of owner-drawn tabs, one per
// visible display object: a click makes the object current, a right click drops the menu of its
// sub-objects, and in the customisation mode every object shows a check box that keeps it or not.
// Main thread.

enum TOrientationGraphicTab : uint8_t { OGT_Horizontal, OGT_Vertical };
enum TypeLook : uint8_t { lookMainForm, lookParam };

class TKzControleCollectionAffichage;
class TGraphicTab;

// The process's one hover timer of the tabs: the tab watched and since when (ticks, ms).
class TUTabTimer : public TTimer {
 public:
  KZ_CLASSE(TUTabTimer, TTimer)
  using TTimer::TTimer;
  TGraphicTab* Onglet = nullptr;
  int64_t Debut = 0;
  int32_t Delai = 1500;
};
// Null until the first hover.
TUTabTimer* MinuterieSurvolOnglets();
// At the widgets' unit end.
void LibererMinuterieSurvolOnglets();

using TNotifyQueryActionObjetAffichage =
    std::function<void(TObject* ASender, TObjetAffichage* AObjetAffichage, bool& AActiver)>;
using TNotifyActionObjetAffichage =
    std::function<void(TObject* ASender, TObjetAffichage* AObjetAffichage)>;
using TNotifyTreeSettings = std::function<void(TObject* ASender, TypeTreeMode AMode)>;

class TGraphicTab : public TGraphicControl {
 public:
  KZ_CLASSE(TGraphicTab, TGraphicControl)
  TGraphicTab(TCleComposant ACle, TComponent* AOwner, TKzControleCollectionAffichage* ABarre,
              TObjetAffichage* AObjet);

  TObjetAffichage* Objet() const { return FObjet; }
  bool AfficheTexte() const { return FAfficheTexte; }
  const String& Libelle() const { return FLibelle; }
  // Empty when no check box is shown.
  TRect RectCoche() const { return FRectCoche; }
  bool Survole() const { return FSurvole; }

  // The text given, or the label of the bar's caption mode with null; the size follows.
  void DefinirLibelle(const String* ATexte);
  bool EstCourant() const;
  // True at once with AVerifSeulement; else the object made current, without its ancestors.
  bool Activer(bool AVerifSeulement);
  bool PointDansOnglet(TPoint APoint, bool AClient) const;
  void BasculerCoche();
  // The object's sub-objects as a menu, shown under the tab; false outside the tab.
  bool AfficherMenuDeroulant(TPoint APoint);
  // The label of a caption mode: 0 the label, 1 the short one (or the label when empty).
  String LibellePourMode(uint8_t AMode) const;
  virtual int32_t LargeurPourMode(uint8_t AMode);
  // Null when the sub-objects give no entry; the menu belongs to the tab.
  virtual TPopupMenu* CreerMenuDeroulant();

 protected:
  virtual void DessinerLibelle();
  virtual bool ReactivationAutorisee() { return false; }
  virtual bool PointDansZoneAnnexe(TPoint AEcran) {
    (void)AEcran;
    return false;
  }
  virtual void RemplirFond(TColor ACouleur);
  virtual void DessinerSeparateur();
  virtual void PeindreCourant();
  virtual void PeindreSurvole();
  virtual void PeindreNormal();
  virtual void AppliquerPoliceEtat();
  virtual TRect RectLibelle();

  void Paint() override;
  void WndProc(TMessage& AMessage) override;
  void AvantDestruction() override;

 private:
  // Every 100 ms while a tab is watched: its menu after the delay, the menu closed when the
  // pointer leaves both.
  void TopSurvol(TObject* ASender);
  void SurvolDebut();
  void ArreterSurvol();
  int32_t LargeurLegende(const String& ATexte);
  int32_t Marge() const;
  void RemplirMenu(TMenuItem& AParent, TCollectionAffichage& ACollection, TPopupMenu& AMenu);
  void SurClicMenu(TObject* ASender);

  TObjetAffichage* FObjet;  // not owned
  TKzControleCollectionAffichage* FBarre;
  bool FAfficheTexte;
  String FLibelle;
  TPoint FPointAppui;
  TRect FRectCoche;
  bool FSurvole = false;
  bool FReactivation;
};

class TKzControleCollectionAffichage : public TKzCustomSkinPanel {
 public:
  KZ_CLASSE(TKzControleCollectionAffichage, TKzCustomSkinPanel)
  TKzControleCollectionAffichage(TCleComposant ACle, TComponent* AOwner);
  ~TKzControleCollectionAffichage() override;

  TNotifyQueryActionObjetAffichage OnQueryPageActivate;
  TNotifyActionObjetAffichage OnPageActivate;
  TNotifyActionObjetAffichage OnPageEnter;
  TNotifyActionObjetAffichage OnPageLeave;
  TNotifyTreeSettings OnNotifyTreeSettings;
  TOrientationGraphicTab Orientation = OGT_Horizontal;
  bool ReserverControlesLateraux = false;
  int32_t MargeDroite = 0;
  // Placed right of the tabs, the owner's; the fifth is the customise button.
  std::array<TControl*, 5> ControlesLateraux{};
  TControl* BoutonBandeau = nullptr;
  // Enabled with the modes: apply, show all, any but change, change, and as the third.
  std::array<TMenuItem*, 5> EntreesMode{};

  TKzControleCollectionAffichage* GetJumelage() const { return FJumelage; }
  void SetJumelage(TKzControleCollectionAffichage* ABarre);
  TCollectionAffichage* Collection() const { return FCollection; }
  TypeLook GetLook() const { return FLook; }
  void SetLook(TypeLook ALook);
  TypeTreeMode Mode() const { return FMode; }
  uint8_t ModeLibelles() const { return FModeLibelles; }
  // The tabs in reverse order of the collection.
  const std::vector<TGraphicTab*>& Onglets() const { return FOnglets; }

  void AfficherCollection(TCollectionAffichage* ACollection);
  // The object at a dotted path of identifiers activated; its tab, or null.
  TGraphicTab* ActiverAdresse(StringView AAdresse, bool AForcer);
  void MettreAJourBoutonPersonnaliser();
  TGraphicTab* ChercherOnglet(const TObjetAffichage* AObjet) const;
  TGraphicTab* ChercherOngletParId(StringView AId) const;

  virtual TColor CouleurFond();
  virtual void LibererOnglets();
  virtual void PlacerOnglets();
  virtual void SetModeParametrage(TypeTreeMode AMode);
  virtual bool GereParametrage() { return true; }
  virtual bool AutoriserActivation(TGraphicTab* AOnglet);
  virtual void ActiverOnglet(TGraphicTab* AOnglet, bool AAvecFocus);
  virtual void ApresChangementLibelles() {}
  virtual TGraphicTab* CreerOnglets();
  virtual void MettreAJourOnglets(bool AGarderStructure);
  // A new size lays the tabs out again.
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

 protected:
  virtual TGraphicTab* NouvelOnglet(TObjetAffichage* AObjet);
  void Paint() override;
  void WndProc(TMessage& AMessage) override;

 private:
  void PropagerMode(TCollectionAffichage& ACollection, TypeTreeMode AMode);

  TKzControleCollectionAffichage* FJumelage = nullptr;
  TCollectionAffichage* FCollection = nullptr;  // not owned
  TGroupesDeTravail* FGroupes = nullptr;        // not owned
  uint8_t FModeLibelles = 0;
  int32_t FLargeurLaterale = 0;
  std::vector<TGraphicTab*> FOnglets;
  TypeLook FLook = lookMainForm;
  TypeTreeMode FMode = tmApplySettings;
};
