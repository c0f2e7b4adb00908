#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "CommunProduits/Affichage/Controles/ModeleAffichage.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Widgets/OngletsGraphiques.h"
#include "console/application/EntiteAdministrable.h"
#include "console/application/InstanciateurFrameAS.h"

class TKzPngImage;

// The page identifiers: the main window and the relay's banner find pages by them.
inline constexpr char16_t kPageChoixServeur[] = u"CHOIXSERVEUR";
inline constexpr char16_t kPageUtilisateursConnectes[] = u"UTILISATEURSCONNECTES";
inline constexpr char16_t kPageParametresConnexion[] = u"PARAMETRESCONNEXION";
inline constexpr char16_t kPageParametresSecurite[] = u"PARAMETRESSECURITE";
inline constexpr char16_t kPageMiseAJour[] = u"MISEAJOUR";
inline constexpr char16_t kPageJournalAdmin[] = u"JOURNALADMIN";
inline constexpr char16_t kPageAdministrationDistance[] = u"ADMINISTRATIONDISTANCE";
inline constexpr char16_t kPageListeServeursADistance[] = u"LISTESERVEURSADISTANCE";

// One page of an entity. A click on its tab (the origin is a tab) asks the entity to authenticate
// the user first; an activation by the program is always accepted. Owned by its collection.
class TAffichageAS : public TObjetAffichage {
 public:
  KZ_CLASSE(TAffichageAS, TObjetAffichage)
  TAffichageAS(TCollectionAffichage* ACollection, StringView AID, TEntiteAdministrable& AEntite);

  TEntiteAdministrable& GetEntite() const { return FEntite; }

 private:
  void SurAvantActivation(TObjetAffichage& AObjet, TObject* AOrigine, bool& AAccepter);

  TEntiteAdministrable& FEntite;
};

// A tab of an entity: its icon in three states and the factory of its page (none: the page
// shows only its caption). Its sub-collection starts empty.
class TOngletAS : public TAffichageAS {
 public:
  KZ_CLASSE(TOngletAS, TAffichageAS)
  TOngletAS(TCollectionAffichage* ACollection, StringView AID, TEntiteAdministrable& AEntite);
  ~TOngletAS() override;

  // The PNG resource of that name cut into its three states (normal, disabled, active); an empty
  // name leaves the tab without images.
  void ChargerImages(StringView ANomRessource);

  TKzPngImage* GetImageNormale() const { return FImages[0].get(); }
  TKzPngImage* GetImageDesactivee() const { return FImages[1].get(); }
  TKzPngImage* GetImageActive() const { return FImages[2].get(); }
  const IPtr<IInstanciateurFrameAS>& GetInstanciateur() const { return FInstanciateur; }
  void SetInstanciateur(IPtr<IInstanciateurFrameAS> AInstanciateur) {
    FInstanciateur = std::move(AInstanciateur);
  }

 private:
  std::array<std::unique_ptr<TKzPngImage>, 3> FImages;
  IPtr<IInstanciateurFrameAS> FInstanciateur;
};

class TKzControleCollectionAffichageAS;

// The tab of one TOngletAS in the main window's vertical bar: the current tab joins the page area
// in the colour set's dark colour with its two left corners rounded, a hovered one in the light
// colour; the icon at the left, the caption wrapped on up to three lines.
class TGraphicOngletAS : public TGraphicTab {
 public:
  KZ_CLASSE(TGraphicOngletAS, TGraphicTab)
  TGraphicOngletAS(TCleComposant ACle, TComponent* AOwner, TKzControleCollectionAffichageAS* ABarre,
                   TObjetAffichage* AObjet);

  // The larger of 110 % of the icon's height and three lines of caption, at least 40 pixels.
  int32_t LargeurPourMode(uint8_t AMode) override;
  // The image drawn now: active, normal or disabled; null without images.
  TKzPngImage* ImageCourante() const;

 protected:
  void Paint() override;

 private:
  TRect RectTexte();

  TKzControleCollectionAffichageAS* FBarreAS;
};

// The main window's vertical tab bar over an entity's flat list of tabs. After a tab is selected
// (by a click, when a collection is given, or after its tabs were rebuilt) it tells
// OnChangementAffichage which object to show: the current object of the tab's sub-collection when
// that has visible elements, else the tab itself.
class TKzControleCollectionAffichageAS : public TKzControleCollectionAffichage {
 public:
  KZ_CLASSE(TKzControleCollectionAffichageAS, TKzControleCollectionAffichage)
  using TOnChangementAffichage = std::function<void(TObject* ASender, TObjetAffichage* AObjet)>;

  TKzControleCollectionAffichageAS(TCleComposant ACle, TComponent* AOwner);

  bool GereParametrage() override { return false; }
  void ActiverOnglet(TGraphicTab* AOnglet, bool AAvecFocus) override;

  TOnChangementAffichage OnChangementAffichage;
  // Copied from the main window's when it shows.
  TJeuxCouleurs JeuCouleurs;

 protected:
  TGraphicTab* NouvelOnglet(TObjetAffichage* AObjet) override;
};

// AInstanciateur's page, owned by AOwner, filling AParent, hidden: its caller shows it once it
// knows the page still wanted. Null when the factory raises, AErreur then the error's message,
// for the page area to show in its place.
TControl* ConstruireFramePage(IInstanciateurFrameAS& AInstanciateur, TComponent* AOwner,
                              TWinControl* AParent, String& AErreur);

// The page area of the main window: after each change the tab bar reports, a processing queued
// on the main loop frees the page shown and builds the new one through its tab's factory. A
// locked entity, or a tab without factory, shows the tab's caption; a factory that raises shows
// its error; a disabled bar shows the entity's message. At most one page exists at a time; as in
// the main window, the page goes when the entity's lock closes.
// Thread: main thread.
class TZonePagesAS : public TObject {
 public:
  KZ_CLASSE(TZonePagesAS, TObject)
  // AProprietaire owns the frames built (the main window); AZone receives them. Neither is owned;
  // both outlive this object, and so does AGestion's queue or the processing finds it gone.
  TZonePagesAS(TComponent* AProprietaire, TWinControl* AZone,
               TKzControleCollectionAffichageAS& ABarre, IPtr<IGestionTraitementDiffere> AGestion);
  ~TZonePagesAS() override;

  // The active entity (null: none); its collection goes to the bar, the page shown is freed.
  void SetEntite(TEntiteAdministrable* AEntite);
  TEntiteAdministrable* GetEntite() const { return FEntite; }
  // The page now shown: null when the area is empty or shows a text.
  TControl* GetFrame() const { return FFrame; }
  // The text shown in place of a page (a caption, or the entity's message); empty otherwise.
  const String& GetTexte() const { return FTexte; }
  // Frees the page shown, then shows AObjet as described above.
  void Changer(TObjetAffichage* AObjet);

 private:
  void SurChangementAffichage(TObject* ASender, TObjetAffichage* AObjet);
  void SurChangementVerrou(bool AVerrou);
  void SuivreVerrouillage(bool ASuivre);
  void LibererFrame();
  void AfficherTexte(const String& ATexte);

  TComponent* FProprietaire;
  TWinControl* FZone;
  TKzControleCollectionAffichageAS& FBarre;
  IPtr<IGestionTraitementDiffere> FGestion;
  TEntiteAdministrable* FEntite = nullptr;  // not owned
  TControl* FFrame = nullptr;               // owned by FProprietaire
  TLabel* FLibelle = nullptr;               // owned by FZone
  String FTexte;
  // Seen by the queued changes, so that one left after this object does nothing.
  std::shared_ptr<bool> FVivant = std::make_shared<bool>(true);
};
