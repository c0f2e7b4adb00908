#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Controles/BoiteCombinee.h"
#include "CommunProduits/Affichage/Controles/Cadre.h"
#include "CommunProduits/Affichage/Controles/ConteneursSkinnes.h"
#include "CommunProduits/Affichage/Controles/EditionNumerique.h"
#include "CommunProduits/Affichage/Controles/EditionSkinnee.h"
#include "CommunProduits/Affichage/Widgets/CasesHtml.h"
#include "CommunProduits/Affichage/Widgets/EditionDate.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Objets/Conteneurs/TypeListe.h"
#include "CommunProduits/Serialisation/Proprietes/Proprietes.h"

// The small modal dialog asking for one new value of an option: one entry control suited to the
// value's kind, in a frame that scrolls beyond 800 pixels. Main thread.

// What the raw value of SaisirValeurDiverse is: 4 bytes for the first two, 8 for Int64, Double
// and TDateTime, a String, ATailleSet bytes for a set.
enum TypeSaisieDiverse : int8_t {
  tsdAucune = -1,
  tsdInteger,
  tsdCardinal,
  tsdInt64,
  tsdDouble,
  tsdString,
  tsdSet,
  tsdTDateTime
};

class TFrameDeSaisieDiverse : public TKzSkinFrame {
 public:
  KZ_CLASSE(TFrameDeSaisieDiverse, TKzSkinFrame)
  TFrameDeSaisieDiverse(TCleComposant ACle, TComponent* AOwner);

  static constexpr int32_t kHauteurMax = 800;

  // Shows the one control of AKind with the value at AValeur. ANoms (copied): the value names of
  // an enumeration or set from the ordinal AMinEnum.
  void Preparer(TypeSaisieDiverse AKind, const void* AValeur, const TypeListe<String>& ANoms,
                int32_t AMinEnum, int32_t ATailleSet);
  // False, AValeur untouched, when the entry is refused.
  bool Lire(void* AValeur) const;

  TypeSaisieDiverse GetTypeSaisie() const { return FTypeSaisie; }
  TWinControl* GetControleActif() const { return FControleActif; }
  const std::vector<TKzCheckBox*>& GetCheckBoxes() const { return FCases; }

  TKzSkinPanel* PanelScrollBox = nullptr;
  TKzScrollBox* ScrollBoxSaisie = nullptr;
  TKzComboBox* ComboSaisie = nullptr;
  TKzEdit* EditChaine = nullptr;
  TKzNumericEdit* EditNumerique = nullptr;
  TKzEditDateCalendar* EditDate = nullptr;

 protected:
  void InitialiserFrame() override;
  void DoShowingChanged() override;
  void WndProc(TMessage& AMessage) override;

 private:
  // The release of Enter in the text or numeric edit: OK.
  void EditKeyDown(TObject* ASender);
  void ViderCases();

  TypeSaisieDiverse FTypeSaisie = tsdAucune;
  TypeListe<String> FNoms;
  int32_t FMinEnum = 0;
  TWinControl* FControleActif = nullptr;
  int32_t FTailleSet = 0;
  // Owned by the frame, made again at each Preparer of a set with names.
  std::vector<TKzCheckBox*> FCases;
};

// The dialog over AValeur (see TypeSaisieDiverse); AControle (may be null): the control it is
// centred on. True when accepted and the entry read: the new value is then at AValeur.
bool SaisirValeurDiverse(void* AValeur, StringView ATitre, TControl* AControle,
                         TypeSaisieDiverse AKind, const TypeListe<String>& ANoms, int32_t AMinEnum,
                         int32_t ATailleSet);

// The editor of option values: False at once, without dialog, for Booleans, sub-trees and blobs;
// else the dialog of the value's kind (32-byte sets) and, when accepted, AValeur holds the new
// value with the same kind.
bool EditerValeurPropriete(TValeurPropriete& AValeur, StringView ATitre, TControl* AControle,
                           const TypeListe<String>& ANoms, int32_t AMinEnum);
