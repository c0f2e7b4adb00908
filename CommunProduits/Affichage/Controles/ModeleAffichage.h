#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Dessin/DescripteursGlyphes.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Objets/Modele/DictionnaireExtensions.h"
#include "CommunProduits/Objets/Modele/DictionnaireObjetParClasse.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Objets/Texte/ListeChaines.h"

// The console's screens as a tree: work groups hold tabs, tabs hold displays. Each level is a
// collection of display objects with one current object. The model decides what is visible
// (rights and settings, re-evaluated by handlers), counts it, activates an object with its
// ancestors and current descendants while every level may veto, and gives each object its
// colours and picture. Tab bars, menus and pages are views of it. Main thread.

// How visibility is judged: the user's settings, everything, or everything while the settings
// are edited.
enum TypeTreeMode : uint8_t { tmApplySettings, tmShowAll, tmChangeSettings };

// What an update changed, as bits.
using TypeChangementsUpdateCollectionAffichage = uint8_t;
inline constexpr TypeChangementsUpdateCollectionAffichage CUCA_Structure = 1;
inline constexpr TypeChangementsUpdateCollectionAffichage CUCA_Libelles = 2;

class TCollectionAffichage;

struct TPaireVisibilite {
  bool Visible;
  bool Acces;
};

class TObjetAffichage : public TObjetInterfacable {
 public:
  KZ_CLASSE(TObjetAffichage, TObjetInterfacable)
  using TOnUpdate =
      std::function<void(TObject* AContexte, TObjetAffichage& AObjet, TPaireVisibilite& APaire)>;
  using TOnActivation =
      std::function<void(TObjetAffichage& AObjet, TObject* AOrigine, bool AEstCible)>;
  using TOnAvantActivation =
      std::function<void(TObjetAffichage& AObjet, TObject* AOrigine, bool& AAccepter)>;
  using TOnDesactivation = std::function<void(TObjetAffichage& AObjet, TObject* AOrigine)>;

  // Added to ACollection when given, which then owns it; a duplicate identifier leaves it
  // outside any collection, to its creator.
  TObjetAffichage(TCollectionAffichage* ACollection, StringView AID);
  ~TObjetAffichage() override;

  void SetMode(TypeTreeMode AMode) { Mode = AMode; }
  void AssignerDictionnaires(TDictionnaireObjetParClasse* AObjets,
                             TDictionnaireExtensions* AExtensions);
  // The collection's owner; null at the top.
  TObjetAffichage* GetProprietaire() const;
  int32_t PositionDansCollection() const;
  bool EstCourant() const;
  bool EstVisible() const;
  bool EstAccessible(bool ADroitsSeuls) const;
  void SetChecked(bool AValeur);
  // The mark and whether it was just switched on, for this object and every ancestor.
  void SetMarque(bool AValeur);
  // Another visible, open object of the same collection, else (unless AMemeNiveau) of the
  // ancestors' collections; null when none.
  TObjetAffichage* ProchainVisible(bool AMemeNiveau);
  // The object with its current descendants (and its ancestors) made current, each level first
  // asked from the outermost; false, and nothing changed, when one refuses.
  bool Activer(bool AAvecAncetres, TObject* AOrigine);
  void Desactiver(TObject* AOrigine);
  // Owned from now; the object's dictionaries passed down.
  void AttacherSousCollection(std::unique_ptr<TCollectionAffichage> ACollection);

  virtual TColor GetCouleurPrincipale() const { return 0x0000FF; }
  virtual TColor GetCouleurFondObjet() const { return clBtnFace; }
  virtual TColor GetCouleurActive() const { return 0xE47501; }
  virtual TColor GetCouleurSecondaire() const { return clBlack; }
  // Not owned by the caller; null for none.
  virtual TBitmap* GetImage() { return nullptr; }

  TDictionnaireObjetParClasse* DictionnaireObjets = nullptr;
  TDictionnaireExtensions* Extensions = nullptr;
  TStringList PhrasesCles;
  TOnUpdate OnUpdate;
  TOnActivation OnActivation;
  TOnAvantActivation OnAvantActivation;
  TOnDesactivation OnDesactivation;
  TCollectionAffichage* Collection = nullptr;
  String ID;
  String Libelle;
  // Shown where the label does not fit; empty: the label.
  String LibelleCourt;
  String Hint;
  TypeInfoChar InfoPlimFont;
  String Titre;
  bool VisibleDroitAcces = true;
  bool Checked = true;
  bool Disponible = true;
  bool Marque = false;
  bool MarqueModifiee = false;
  bool Present = true;
  bool Acces = true;
  std::unique_ptr<TCollectionAffichage> SousCollection;
  TypeTreeMode Mode = tmApplySettings;
};

class TCollectionAffichage : public TObject {
 public:
  KZ_CLASSE(TCollectionAffichage, TObject)
  explicit TCollectionAffichage(TObjetAffichage* AOwner);
  ~TCollectionAffichage() override;

  // Dictionaries made and owned by this collection, for the top of a tree.
  void CreerDictionnaires();
  // AObjets and AExtensions held, not owned; owned ones freed first.
  void AffecterDictionnaires(TDictionnaireObjetParClasse* AObjets,
                             TDictionnaireExtensions* AExtensions);
  TDictionnaireObjetParClasse* DictionnaireObjets() const { return FDictionnaireObjets; }
  TDictionnaireExtensions* Extensions() const { return FExtensions; }

  // Its position, owned from now; -1, and nothing done, when its ID (case ignored) is taken.
  int32_t Ajouter(TObjetAffichage* AObjetAffichage);
  TObjetAffichage* GetItemFromIndex(int32_t AIndex) const;
  // Case ignored.
  TObjetAffichage* GetItemFromID(StringView AID) const;
  int32_t IndexOf(const TObjetAffichage* AObjetAffichage) const;
  int32_t Nombre() const { return static_cast<int32_t>(FList.size()); }
  TObjetAffichage* Owner() const { return FOwner; }
  TObjetAffichage* ObjetAffichageCourant() const { return FObjetAffichageCourant; }
  // No handler runs.
  void SetObjetAffichageCourant(TObjetAffichage* AObjet) { FObjetAffichageCourant = AObjet; }
  bool ADesElementsVisiblesDroitAcces() const;
  bool ADesElementsVisiblesChecked() const;
  int32_t CheckedCnt() const { return FCheckedCnt; }
  int32_t AccessCount() const { return FAccessCount; }
  TypeTreeMode ModeParametrage() const { return FModeParametrage; }
  void SetModeParametrage(TypeTreeMode AMode) { FModeParametrage = AMode; }

  // The present, available, visible leaves counted, and the checked ones among them.
  void UpdateCounters();
  // Visibility and access evaluated again by the objects' handlers (AContexte theirs).
  void Update(TObject* AContexte, TypeChangementsUpdateCollectionAffichage& AChangements);

 private:
  TDictionnaireObjetParClasse* FDictionnaireObjets = nullptr;
  TDictionnaireExtensions* FExtensions = nullptr;
  bool FProprietaireDictionnaires = false;
  TObjetAffichage* FObjetAffichageCourant = nullptr;
  std::vector<std::unique_ptr<TObjetAffichage>> FList;
  TObjetAffichage* FOwner;
  int32_t FCheckedCnt = 0;
  int32_t FAccessCount = 0;
  TypeTreeMode FModeParametrage = tmApplySettings;
};

class TGroupeDeTravail;

// One page. Its picture is built once, from NomImagePng (the first state of a six-state strip at
// the current dpi) or else from its glyph.
class TAffichage : public TObjetAffichage {
 public:
  KZ_CLASSE(TAffichage, TObjetAffichage)
  using TObjetAffichage::TObjetAffichage;
  // The nearest ancestor that is a work group.
  TGroupeDeTravail* GetGroupeDeTravail() const;
  TColor GetCouleurPrincipale() const override;
  TBitmap* GetImage() override;

  String NomImagePng;

 private:
  std::unique_ptr<TBitmap> FImage;
};

class TOnglet : public TObjetAffichage {
 public:
  KZ_CLASSE(TOnglet, TObjetAffichage)
  using TObjetAffichage::TObjetAffichage;
  // Its collection's owner as a work group.
  TGroupeDeTravail* GetGroupeDeTravail() const;
  TColor GetCouleurPrincipale() const override;
  TColor GetCouleurFondObjet() const override;
  TColor GetCouleurActive() const override;
  TColor GetCouleurSecondaire() const override;
};

class TOnglets : public TCollectionAffichage {
 public:
  KZ_CLASSE(TOnglets, TCollectionAffichage)
  using TCollectionAffichage::TCollectionAffichage;
  // Null when the current object is no tab.
  TOnglet* GetOngletCourant() const;
  void SetOngletCourant(TOnglet* AOnglet) { SetObjetAffichageCourant(AOnglet); }
};

class TGroupeDeTravail : public TObjetAffichage {
 public:
  KZ_CLASSE(TGroupeDeTravail, TObjetAffichage)
  using TObjetAffichage::TObjetAffichage;
  // Null when the sub-collection is no tab collection.
  TOnglets* GetOnglets() const;
  virtual TObjetAffichage* GetObjetComplementaire() const { return nullptr; }
  virtual TJeuxCouleurs GetJeuCouleurs() const { return JeuCouleurs; }
  TColor GetCouleurPrincipale() const override { return JeuCouleurs.CouleurFoncee; }
  TColor GetCouleurFondObjet() const override { return JeuCouleurs.CouleurClaire; }
  TColor GetCouleurActive() const override { return JeuCouleurs.CouleurFoncee; }
  TColor GetCouleurSecondaire() const override { return JeuCouleurs.CouleurClaire; }

  TJeuxCouleurs JeuCouleurs;
};

class TGroupesDeTravail : public TCollectionAffichage {
 public:
  KZ_CLASSE(TGroupesDeTravail, TCollectionAffichage)
  using TCollectionAffichage::TCollectionAffichage;
  TGroupeDeTravail* GetGroupeDeTravailCourant() const;
  void SetGroupeDeTravailCourant(TGroupeDeTravail* AGroupe) { SetObjetAffichageCourant(AGroupe); }
  // Also the process-wide zoom level of list fonts, the level of that size.
  void SetHauteurPolice(int32_t AValeur);
  int32_t HauteurPolice() const { return FHauteurPolice; }

  bool AffichageEnGris = false;

 private:
  int32_t FHauteurPolice = 0;
};
