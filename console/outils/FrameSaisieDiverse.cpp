/*
 * Edits one value of varied type in a small dialog, through a frame that holds one editor per
 * family of types. EditerValeurPropriete unwraps a property value and hands its raw bytes to
 * SaisirValeurDiverse, which builds the frame and its dialog, calls Preparer to load the bytes
 * into the right editor, runs the dialog, then calls Lire to write the bytes back. Preparer must
 * come before Lire, since it stores the kind, names, lowest member and set size that Lire decodes
 * with. The caller's value changes only when OK is chosen and the entry can be read.
 */
#include "console/outils/FrameSaisieDiverse.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Dialogues/BoiteDeDialogue.h"
#include "CommunProduits/Affichage/Plateforme/Descriptions.h"
#include "CommunProduits/Objets/Ensembles/EncodageSetOf.h"

namespace {

constexpr int32_t kLargeurSaisie = 390;
// Posted by the frame to itself when it shows, and handled in its WndProc.
constexpr UINT kMessageFocusSaisie = WM_USER + 0x3422;

// Evaluated for its side effect, the registration of the frame's description during static
// initialisation; the constant itself is not read.
[[maybe_unused]] const bool kDescriptionFrameDeSaisieDiverse = [] {
  EnregistrerDescription<TFrameDeSaisieDiverse>(
      [](TFrameDeSaisieDiverse& ACadre) { ACadre.SetBounds(0, 0, 396, 96); });
  return true;
}();

// An edit that reports the release of Enter, which the layer's edits give no event for.
template <class Base>
class TEditionEntreeRelachee : public Base {
 public:
  using Base::Base;
  TNotifyEvent OnEntreeRelachee;

 protected:
  // The base handles the message first, so the event fires once the edit has finished with the
  // key.
  void WndProc(TMessage& AMessage) override {
    Base::WndProc(AMessage);
    if (AMessage.Msg == WM_KEYUP && AMessage.WParam == VK_RETURN && OnEntreeRelachee)
      OnEntreeRelachee(this);
  }
};

class TEditChaineSaisie final : public TEditionEntreeRelachee<TKzEdit> {
 public:
  KZ_CLASSE(TEditChaineSaisie, TKzEdit)
  using TEditionEntreeRelachee::TEditionEntreeRelachee;
};

class TEditNumeriqueSaisie final : public TEditionEntreeRelachee<TKzNumericEdit> {
 public:
  KZ_CLASSE(TEditNumeriqueSaisie, TKzNumericEdit)
  using TEditionEntreeRelachee::TEditionEntreeRelachee;
};

// Reads a whole decimal integer, blanks around it allowed. Empty text, trailing characters as in
// "12a", or a number beyond 64 bits give false and leave AValeur as it was.
bool LireInt64(StringView ATexte, int64_t& AValeur) {
  std::string texte = EnUtf8(ATexte);
  const size_t debut = texte.find_first_not_of(" \t");
  const size_t fin = texte.find_last_not_of(" \t");
  if (debut == std::string::npos) return false;
  texte = texte.substr(debut, fin - debut + 1);
  // std::from_chars accepts a minus sign but not a plus sign.
  if (!texte.empty() && texte.front() == '+') texte.erase(0, 1);
  int64_t valeur = 0;
  const auto [fin_lue, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
  if (erreur != std::errc() || fin_lue != texte.data() + texte.size()) return false;
  AValeur = valeur;
  return true;
}

// Bit n of the buffer is member n, lowest bit of each byte first. The loop stops at 256 because
// the member is passed as a uint8_t, where 256 would wrap to 0.
TypeSetOfByte EnsembleDepuisOctets(const void* AOctets, int32_t ATaille) {
  TypeSetOfByte ensemble;
  const auto* octets = static_cast<const uint8_t*>(AOctets);
  for (int32_t bit = 0; bit < ATaille * 8 && bit < 256; ++bit)
    if ((octets[bit / 8] >> (bit % 8)) & 1) ensemble.Inclure(static_cast<uint8_t>(bit));
  return ensemble;
}

// A member outside the buffer counts as absent. With 2 bytes the members run from 0 to 15, and
// member 10 is bit 2 of byte 1.
bool MembreDe(const void* AOctets, int32_t ATaille, int32_t AMembre) {
  if (AMembre < 0 || AMembre >= ATaille * 8) return false;
  return (static_cast<const uint8_t*>(AOctets)[AMembre / 8] >> (AMembre % 8)) & 1;
}

int32_t BasAvecMarge(const TControl* AControle) {
  return AControle->GetTop() + AControle->GetHeight() + AControle->GetMargins().Bottom;
}

}  // namespace

TFrameDeSaisieDiverse::TFrameDeSaisieDiverse(TCleComposant ACle, TComponent* AOwner)
    : TKzSkinFrame(ACle, AOwner) {}

// Creates each single-value editor once, all stacked at the top of the scroll box; Preparer then
// shows the one it needs. The check boxes of a set are made there instead, as their number depends
// on the names.
void TFrameDeSaisieDiverse::InitialiserFrame() {
  TKzSkinFrame::InitialiserFrame();
  SetTabStop(true);
  // The dialog sizes itself on its content, scroll box included: the frame stops at the cap.
  TSizeConstraints contraintes = GetConstraints();
  contraintes.MaxHeight = kHauteurMax;
  SetConstraints(contraintes);
  CreerComposantDans(PanelScrollBox, this);
  PanelScrollBox->SetParent(this);
  PanelScrollBox->SetAlign(alClient);
  PanelScrollBox->BevelOuter = bvNone;
  PanelScrollBox->ShowCaption = false;
  CreerComposantDans(ScrollBoxSaisie, this);
  ScrollBoxSaisie->SetParent(PanelScrollBox);
  ScrollBoxSaisie->SetAlign(alClient);
  ScrollBoxSaisie->GetHorzScrollBar()->SetVisible(false);
  const auto enHaut = [this](TControl* AControle) {
    AControle->SetParent(ScrollBoxSaisie);
    AControle->SetWidth(kLargeurSaisie);
    AControle->SetAlignWithMargins(true);
    AControle->SetAlign(alTop);
  };
  CreerComposantDans(ComboSaisie, this);
  enHaut(ComboSaisie);
  // Held under its own class until the event is wired, as OnEntreeRelachee belongs to the derived
  // edit.
  TEditChaineSaisie* chaine = nullptr;
  CreerComposantDans(chaine, this);
  chaine->OnEntreeRelachee = TNotifyEvent(this, &TFrameDeSaisieDiverse::EditKeyDown);
  EditChaine = chaine;
  enHaut(EditChaine);
  TEditNumeriqueSaisie* numerique = nullptr;
  CreerComposantDans(numerique, this);
  numerique->OnEntreeRelachee = TNotifyEvent(this, &TFrameDeSaisieDiverse::EditKeyDown);
  EditNumerique = numerique;
  EditNumerique->SetDecimal(14);
  EditNumerique->SupportUpDownKeys = false;
  EditNumerique->Increment = 1;
  EditNumerique->LargeIncrement = 10;
  enHaut(EditNumerique);
  CreerComposantDans(EditDate, this);
  enHaut(EditDate);
  EditDate->SetHeight(22);
  EditDate->JoursInterdits = {};
  EditDate->SetTodayDefault(false);
}

// The boxes are destroyed before the list is emptied, so that FCases holds no pointer to a freed
// box.
void TFrameDeSaisieDiverse::ViderCases() {
  for (TKzCheckBox* cas : FCases) Detruire(cas);
  FCases.clear();
}

// Loads the value into the editor its kind calls for and sizes the frame to fit. AValeur must
// point to the type that AKind tells: 4 bytes for an integer or a cardinal, 8 for an Int64, a
// double or a date, a String object, or ATailleSet bytes for a set. Numbers are copied with
// memcpy, so the buffer needs no particular alignment.
void TFrameDeSaisieDiverse::Preparer(TypeSaisieDiverse AKind, const void* AValeur,
                                     const TypeListe<String>& ANoms, int32_t AMinEnum,
                                     int32_t ATailleSet) {
  FTypeSaisie = AKind;
  FNoms = ANoms;
  FMinEnum = AMinEnum;
  FTailleSet = ATailleSet;
  // Hides what an earlier call may have shown, check boxes included, before one editor is made
  // visible again.
  for (int32_t i = 0; i < ScrollBoxSaisie->GetControlCount(); ++i)
    ScrollBoxSaisie->GetControls(i)->SetVisible(false);
  const bool avecNoms = FNoms.Nombre > 0;
  TControl* montre = nullptr;
  // An index outside the names selects nothing, and Lire then refuses the entry until a name is
  // picked.
  const auto combo = [&](int32_t AIndex) {
    ComboSaisie->SetVisible(true);
    ComboSaisie->GetItems()->Clear();
    for (int32_t i = 0; i < FNoms.Nombre; ++i) ComboSaisie->GetItems()->Add(FNoms.GetItem(i));
    ComboSaisie->SetItemIndex(AIndex >= 0 && AIndex < FNoms.Nombre ? AIndex : -1);
    montre = ComboSaisie;
  };
  const auto numerique = [&](TypeValueType AType, double AValeur) {
    EditNumerique->SetVisible(true);
    EditNumerique->SetValueType(AType);
    EditNumerique->SetValue(AValeur);
    montre = EditNumerique;
  };
  const auto chaine = [&](StringView ATexte) {
    EditChaine->SetVisible(true);
    EditChaine->SetText(ATexte);
    montre = EditChaine;
  };
  switch (AKind) {
    case tsdInteger: {
      int32_t valeur = 0;
      std::memcpy(&valeur, AValeur, sizeof valeur);
      // Names turn the number into a choice counted from FMinEnum: with a minimum of 5, value 7
      // selects index 2, and Lire gives back 2 + 5 = 7.
      if (avecNoms)
        combo(valeur - FMinEnum);
      else
        numerique(vtInteger, valeur);
      break;
    }
    case tsdCardinal: {
      uint32_t valeur = 0;
      std::memcpy(&valeur, AValeur, sizeof valeur);
      // For a cardinal the value is itself the index, FMinEnum playing no part. Above INT32_MAX it
      // fits no index, so nothing is selected.
      if (avecNoms)
        combo(valeur > INT32_MAX ? -1 : static_cast<int32_t>(valeur));
      else
        numerique(vtInteger, valeur);
      break;
    }
    // Edited as text, because the numeric editor works on a double, which is exact only up to
    // 2^53: 9007199254740993 would come back changed.
    case tsdInt64: {
      int64_t valeur = 0;
      std::memcpy(&valeur, AValeur, sizeof valeur);
      chaine(DepuisUtf8(std::to_string(valeur)));
      break;
    }
    case tsdDouble: {
      double valeur = 0;
      std::memcpy(&valeur, AValeur, sizeof valeur);
      numerique(vtFloat, valeur);
      break;
    }
    case tsdString:
      chaine(*static_cast<const String*>(AValeur));
      break;
    case tsdSet:
      if (avecNoms) {
        // Boxes from an earlier preparation go first, otherwise Lire would match box positions to
        // the wrong members.
        ViderCases();
        for (int32_t i = 0; i < FNoms.Nombre; ++i) {
          auto* cas = CreerComposant<TKzCheckBox>(this);
          FCases.push_back(cas);
          cas->SetParent(ScrollBoxSaisie);
          cas->SetCaption(FNoms.GetItem(i));
          cas->SetAlignWithMargins(true);
          cas->SetAlign(alTop);
          // Below the ones before it: the top alignment keeps the order of the tops.
          cas->SetTop(i * 100 + 10000);
          // Box i stands for member i + FMinEnum; one beyond the buffer starts unchecked.
          cas->SetChecked(ATailleSet > 0 && MembreDe(AValeur, ATailleSet, i + FMinEnum));
        }
      } else {
        String texte;
        // A set holds at most 256 members, hence 32 bytes; any other size shows an empty text.
        if (ATailleSet >= 1 && ATailleSet <= 32)
          TEncodageSetOf::EncoderSetOfEnCHaine(texte, EnsembleDepuisOctets(AValeur, ATailleSet));
        chaine(texte);
      }
      break;
    case tsdTDateTime: {
      TDateTime valeur;
      std::memcpy(&valeur.Valeur, AValeur, sizeof valeur.Valeur);
      EditDate->SetVisible(true);
      EditDate->SetDate(valeur);
      montre = EditDate;
      break;
    }
    case tsdAucune:
      break;
  }
  // Remembers which editor takes the focus when the frame shows. The date editor and the check
  // boxes leave this field as it is.
  if (montre == ComboSaisie || montre == EditChaine || montre == EditNumerique)
    FControleActif = static_cast<TWinControl*>(montre);
  int32_t hauteur = 0;
  if (AKind == tsdSet && avecNoms) {
    // The boxes stack: each adds its height and margins, wherever alignment has put it yet.
    for (const TKzCheckBox* cas : FCases)
      hauteur += cas->GetMargins().Top + cas->GetHeight() + cas->GetMargins().Bottom;
  } else if (montre) {
    hauteur = BasAvecMarge(montre);
  }
  // Past the cap the frame stops growing and the scroll box takes over.
  SetHeight(std::min(kHauteurMax, hauteur));
}

// Writes the entry in the same layout Preparer read, so AValeur needs the same room. Each refusal
// comes before the write, leaving the buffer untouched on false.
bool TFrameDeSaisieDiverse::Lire(void* AValeur) const {
  switch (FTypeSaisie) {
    case tsdInteger:
    case tsdCardinal: {
      int32_t valeur = 0;
      if (FNoms.Nombre > 0) {
        const int32_t index = ComboSaisie->GetItemIndex();
        // No name selected means no value to give.
        if (index < 0) return false;
        valeur = FTypeSaisie == tsdInteger ? index + FMinEnum : index;
      } else {
        const double nombre = EditNumerique->GetValue();
        // The number is cut toward zero, then clamped, since converting an out-of-range double to
        // an integer is undefined: 3.9 gives 3 and -2 gives 0.
        if (FTypeSaisie == tsdCardinal) {
          const auto cardinal = static_cast<uint32_t>(
              std::clamp(std::trunc(nombre), 0.0, static_cast<double>(UINT32_MAX)));
          std::memcpy(AValeur, &cardinal, sizeof cardinal);
          return true;
        }
        // Same cut and clamp over the signed range: 5000000000 gives 2147483647.
        valeur = static_cast<int32_t>(std::clamp(std::trunc(nombre), static_cast<double>(INT32_MIN),
                                                 static_cast<double>(INT32_MAX)));
      }
      std::memcpy(AValeur, &valeur, sizeof valeur);
      return true;
    }
    case tsdInt64: {
      int64_t valeur = 0;
      if (!LireInt64(EditChaine->GetText(), valeur)) return false;
      std::memcpy(AValeur, &valeur, sizeof valeur);
      return true;
    }
    case tsdDouble: {
      const double valeur = EditNumerique->GetValue();
      std::memcpy(AValeur, &valeur, sizeof valeur);
      return true;
    }
    case tsdString:
      *static_cast<String*>(AValeur) = EditChaine->GetText();
      return true;
    case tsdSet: {
      if (FTailleSet < 1) return false;
      // Starts from zero, so a member that has no box, or is not in the text, comes back absent
      // even if the original value held it.
      std::vector<uint8_t> octets(static_cast<size_t>(FTailleSet), 0);
      if (FNoms.Nombre > 0) {
        for (size_t i = 0; i < FCases.size(); ++i) {
          if (!FCases[i]->GetChecked()) continue;
          // The inverse of the test in Preparer: box 1 with a minimum of 9 is member 10, byte 1,
          // mask 4. A member past the set's size is dropped.
          const int32_t membre = (static_cast<int32_t>(i) + FMinEnum) % 256;
          if (membre / 8 < FTailleSet)
            octets[static_cast<size_t>(membre / 8)] |= static_cast<uint8_t>(1u << (membre % 8));
        }
      } else {
        TypeSetOfByte ensemble;
        if (!TEncodageSetOf::DecoderChaineEnSetOf(EditChaine->GetText(), ensemble)) return false;
        // Copies the shorter of the two lengths: bytes past the set's size are dropped, and those
        // the decoded set lacks stay zero.
        const size_t taille = std::min<size_t>(octets.size(), ensemble.Octets().size());
        std::memcpy(octets.data(), ensemble.Octets().data(), taille);
      }
      std::memcpy(AValeur, octets.data(), octets.size());
      return true;
    }
    case tsdTDateTime: {
      const double valeur = EditDate->GetDate().Valeur;
      std::memcpy(AValeur, &valeur, sizeof valeur);
      return true;
    }
    case tsdAucune:
      break;
  }
  return false;
}

// Wired to the release of Enter in the text and numeric edits. It goes through the OK button's
// click, and does nothing when the frame is in no dialog or the dialog has no such button.
void TFrameDeSaisieDiverse::EditKeyDown(TObject*) {
  TKzCustomBoiteDeDialogue* boite = GetBoiteDeDialogueParente(this);
  if (!boite) return;
  if (TKzButton* ok = boite->GetBouton(KzBOK)) ok->Click();
}

void TFrameDeSaisieDiverse::DoShowingChanged() {
  TKzSkinFrame::DoShowingChanged();
  // The dialog gives the focus to its buttons as it opens: the entry takes it at the next turn.
  if (Showing()) PostMessage(GetHandle(), kMessageFocusSaisie, 0, 0);
}

void TFrameDeSaisieDiverse::WndProc(TMessage& AMessage) {
  if (AMessage.Msg == kMessageFocusSaisie) {
    // There may be no remembered editor, or a later preparation may have hidden it.
    if (FControleActif && FControleActif->GetVisible()) FocaliserControle(FControleActif);
    return;
  }
  TKzSkinFrame::WndProc(AMessage);
}

// Runs the dialog on the value, centred over AControle when one is given. Returns true only when
// OK was chosen and Lire accepted the entry.
bool SaisirValeurDiverse(void* AValeur, StringView ATitre, TControl* AControle,
                         TypeSaisieDiverse AKind, const TypeListe<String>& ANoms, int32_t AMinEnum,
                         int32_t ATailleSet) {
  // Made without owner, then handed to the dialog, which frees it.
  auto* frame = CreerComposant<TFrameDeSaisieDiverse>(nullptr);
  TKzBoiteDeDialogueGenerale* boite = nullptr;
  try {
    boite = CreerComposant<TKzBoiteDeDialogueGenerale>(
        GetFicheParenteDialogue(), TKzBDBoutons{KzBCancel, KzBOK}, ATitre, frame);
  } catch (...) {
    // The frame has no owner yet, so nothing else would free it if the dialog's creation throws.
    Detruire(frame);
    throw;
  }
  boite->InsertComponent(frame);
  bool accepte = false;
  try {
    // The alignment is lifted so that the height set by Preparer stands while the dialog fits
    // itself to the content, then put back.
    const TAlign alignement = frame->GetAlign();
    frame->SetAlign(alNone);
    frame->Preparer(AKind, AValeur, ANoms, AMinEnum, ATailleSet);
    boite->AjusterTaille(false);
    frame->SetAlign(alignement);
    if (AControle) {
      // A control inside a window is placed by its screen position, as a window is.
      TPoint origine{AControle->GetLeft(), AControle->GetTop()};
      if (AControle->GetParent()) origine = AControle->GetParent()->ClientToScreen(origine);
      boite->SetPosition(poDesigned);
      // Centres the dialog on the control: a left edge at 100 and a width of 200 under a dialog
      // 400 wide give 100 + (200 - 400) / 2 = 0.
      const int32_t gauche = origine.X + (AControle->GetWidth() - boite->GetWidth()) / 2;
      const int32_t haut = origine.Y + (AControle->GetHeight() - boite->GetHeight()) / 2;
      boite->SetBounds(gauche, haut, boite->GetWidth(), boite->GetHeight());
      boite->DefinirRectangleAffichage(boite->GetBoundsRect());
    }
    boite->Executer(false);
    // Read before the dialog is destroyed, since the frame and its editors go with it.
    accepte = TKzCustomBoiteDeDialogue::BoutonVersModalResult(boite->BoutonPresse) == mrOk &&
              frame->Lire(AValeur);
  } catch (...) {
    Detruire(boite);
    throw;
  }
  Detruire(boite);
  return accepte;
}

// Edits a property value according to its stored type and replaces it only when the entry is
// accepted.
bool EditerValeurPropriete(TValeurPropriete& AValeur, StringView ATitre, TControl* AControle,
                           const TypeListe<String>& ANoms, int32_t AMinEnum) {
  // AValeurBrute is a copy, so a cancelled dialog leaves AValeur alone; its deduced type also
  // picks the TValeurPropriete constructor that wraps the result.
  const auto saisir = [&](auto AValeurBrute, TypeSaisieDiverse AKind, int32_t ATailleSet) {
    if (!SaisirValeurDiverse(&AValeurBrute, ATitre, AControle, AKind, ANoms, AMinEnum, ATailleSet))
      return false;
    AValeur = TValeurPropriete(AValeurBrute);
    return true;
  };
  switch (AValeur.TypeProp()) {
    case tvInteger:
      return saisir(AValeur.VInteger(), tsdInteger, 0);
    case tvCardinal:
      return saisir(AValeur.VCardinal(), tsdCardinal, 0);
    case tvInt64:
      return saisir(AValeur.VInt64(), tsdInt64, 0);
    case tvDouble:
      return saisir(AValeur.VDouble(), tsdDouble, 0);
    case tvString:
      return saisir(AValeur.VString(), tsdString, 0);
    case tvTDateTime:
      return saisir(AValeur.VTDateTime(), tsdTDateTime, 0);
    // A set goes through a byte buffer of fixed size instead of the shared lambda, and is rebuilt
    // from those bytes by its own factory.
    case tvSet: {
      TypeByteSet octets = AValeur.VSet();
      if (!SaisirValeurDiverse(octets.data(), ATitre, AControle, tsdSet, ANoms, AMinEnum,
                               static_cast<int32_t>(octets.size())))
        return false;
      AValeur = TValeurPropriete::Set(octets.data(), static_cast<uint32_t>(octets.size()));
      return true;
    }
    // Other types have no editor here: false, with no dialog opened.
    default:
      return false;
  }
}
