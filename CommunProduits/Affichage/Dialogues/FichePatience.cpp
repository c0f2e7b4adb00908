/*
 * Keeps wait windows by identifier in two maps, one for windows already made and one for
 * announcements still waiting. Instancier fills one or the other according to FCreationDifferee,
 * and the setters write to the window if there is one, otherwise to the announcement. Afficher
 * turns an announcement into a window and replays on it the settings made meanwhile. A setter
 * given an unknown identifier does nothing. Each window holds a reference to its factory and
 * reports its destruction through FenetreDetruite, which takes it out of the map.
 */
#include "CommunProduits/Affichage/Dialogues/FichePatience.h"

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Controles/UtilitairesAffichage.h"
#include "CommunProduits/Communication/Rappels/FabriqueProgression.h"

TFabriqueMerePatience::TFabriqueMerePatience(bool ACreationDifferee)
    : TImplemente(true), FCreationDifferee(ACreationDifferee) {}

TKzMerePatience* TFabriqueMerePatience::Fenetre(const TGUID& AIdentifiant) const {
  const auto trouve = FFenetres.find(AIdentifiant);
  return trouve == FFenetres.end() ? nullptr : trouve->second;
}

// The pointer leads into the map's own entry, so the setters change the announcement in place; it
// is valid until that entry is erased.
TFabriqueMerePatience::TypeInfoCreationDiffereeMerePatience* TFabriqueMerePatience::Annonce(
    const TGUID& AIdentifiant) {
  const auto trouve = FCreationsDifferees.find(AIdentifiant);
  return trouve == FCreationsDifferees.end() ? nullptr : &trouve->second;
}

TFabriqueMerePatience::TypeInfoCreationDiffereeMerePatience
TFabriqueMerePatience::CreerInfoCreationDifferee(TKzPatienceOptions AOptions,
                                                 const String& ACaption) {
  TypeInfoCreationDiffereeMerePatience info;
  // The parent form is chosen while the windows are still enabled, and they are disabled last.
  info.ProprietaireInit = GetFicheParenteDialogue();
  // A form without a handle leaves zero here, and ProprietaireCreation then falls back on the
  // parent form of the moment.
  if (info.ProprietaireInit && info.ProprietaireInit->HandleAllocated())
    info.HandleProprietaireInit = info.ProprietaireInit->GetHandle();
  info.Options = AOptions;
  info.Caption = ACaption;
  // The record owns the disabler: when its last reference goes, the windows are enabled again.
  info.DesactivateurFenetres = CreerDesactivateurFenetres();
  info.DesactivateurFenetres->Desactiver();
  return info;
}

// The form recorded is trusted only through its window, which a destroyed form no longer has.
TComponent* TFabriqueMerePatience::ProprietaireCreation(
    const TypeInfoCreationDiffereeMerePatience& AInfo) {
  const HWND fenetre = AInfo.HandleProprietaireInit;
  // The order matters: the recorded pointer is merely compared until FindControl shows that the
  // handle still belongs to that form, and GetVisible dereferences it after that. A handle reused
  // by another window fails the comparison.
  if (fenetre && IsWindow(fenetre) && FindControl(fenetre) == AInfo.ProprietaireInit &&
      AInfo.ProprietaireInit->GetVisible())
    return AInfo.ProprietaireInit;
  return GetFicheParenteDialogue();
}

void TFabriqueMerePatience::Instancier(const TGUID& AIdentifiant, TKzPatienceOptions AOptions,
                                       const String& ACaption) {
  if (FCreationDifferee) {
    // Checked before the record is built, so a duplicate raises without disabling any window.
    if (FCreationsDifferees.contains(AIdentifiant)) throw EListError(u"Doublons non autorisés");
    FCreationsDifferees.emplace(AIdentifiant, CreerInfoCreationDifferee(AOptions, ACaption));
    return;
  }
  if (FFenetres.contains(AIdentifiant)) throw EListError(u"Doublons non autorisés");
  // The null disabler makes the window create its own, so the other windows stay usable until it
  // is shown.
  FFenetres.emplace(AIdentifiant,
                    CreerComposant<TKzMerePatience>(
                        GetFicheParenteDialogue(), IPtr<IDesactivateurFenetres>(),
                        IPtr<IFabriqueMerePatience>(this), AIdentifiant, ACaption, AOptions));
}

void TFabriqueMerePatience::Liberer(const TGUID& AIdentifiant) {
  if (TKzMerePatience* fenetre = Fenetre(AIdentifiant)) {
    // The entry goes first: the window may be destroyed within the next call, or merely hidden if
    // it is pumping, and the map must not lead to it any more in either case.
    FFenetres.erase(AIdentifiant);
    fenetre->Liberer();
    return;
  }
  // Dropping an announcement drops its disabler too, which gives the windows back although no wait
  // window was ever made.
  FCreationsDifferees.erase(AIdentifiant);
}

void TFabriqueMerePatience::Afficher(const TGUID& AIdentifiant) {
  if (TKzMerePatience* fenetre = Fenetre(AIdentifiant)) return fenetre->Afficher();
  const auto trouve = FCreationsDifferees.find(AIdentifiant);
  if (trouve == FCreationsDifferees.end()) return;
  // The local copy keeps the disabler, hence the disabled windows, alive.
  const TypeInfoCreationDiffereeMerePatience info = std::move(trouve->second);
  FCreationsDifferees.erase(trouve);
  // The window receives the disabler that has already done its work, so its first showing does not
  // disable the windows a second time.
  auto* fenetre = CreerComposant<TKzMerePatience>(
      ProprietaireCreation(info), info.DesactivateurFenetres, IPtr<IFabriqueMerePatience>(this),
      AIdentifiant, info.Caption, info.Options);
  FFenetres.emplace(AIdentifiant, fenetre);
  // Settings never made are skipped so that the window keeps its own defaults: its maximum stays
  // 100, where the record holds 0.
  if (info.ChangeTitreModifie) fenetre->SetChangeTitre(info.ChangeTitre);
  if (info.TexteInfoModifie) fenetre->SetTexteInfo(info.TexteInfo);
  // The value must come last, because the bounds can overwrite it. With bounds 10 and 50 and a
  // value of 30, setting the value first would end at 10 when counting up and at 50 when counting
  // down.
  if (info.ValeurMinModifiee) fenetre->SetValeurMin(info.ValeurMin);
  if (info.ValeurMaxModifiee) fenetre->SetValeurMax(info.ValeurMax);
  if (info.ValeurModifiee) fenetre->SetValeur(info.Valeur);
  fenetre->Afficher();
}

void TFabriqueMerePatience::Masquer(const TGUID& AIdentifiant) {
  if (TKzMerePatience* fenetre = Fenetre(AIdentifiant)) fenetre->Masquer();
}

void TFabriqueMerePatience::SetChangeTitre(const TGUID& AIdentifiant, const String& ATexte) {
  if (TKzMerePatience* fenetre = Fenetre(AIdentifiant)) return fenetre->SetChangeTitre(ATexte);
  if (TypeInfoCreationDiffereeMerePatience* info = Annonce(AIdentifiant)) {
    info->ChangeTitre = ATexte;
    // The flag, not the text, tells that a title was given, so an empty one is replayed as well.
    info->ChangeTitreModifie = true;
  }
}

void TFabriqueMerePatience::SetTexteInfo(const TGUID& AIdentifiant, const String& ATexte) {
  if (TKzMerePatience* fenetre = Fenetre(AIdentifiant)) return fenetre->SetTexteInfo(ATexte);
  if (TypeInfoCreationDiffereeMerePatience* info = Annonce(AIdentifiant)) {
    info->TexteInfo = ATexte;
    info->TexteInfoModifie = true;
  }
}

void TFabriqueMerePatience::SetValeur(const TGUID& AIdentifiant, int32_t AValeur) {
  if (TKzMerePatience* fenetre = Fenetre(AIdentifiant)) return fenetre->SetValeur(AValeur);
  if (TypeInfoCreationDiffereeMerePatience* info = Annonce(AIdentifiant)) {
    info->Valeur = AValeur;
    info->ValeurModifiee = true;
  }
}

void TFabriqueMerePatience::SetValeurMin(const TGUID& AIdentifiant, int32_t AValeurMin) {
  if (TKzMerePatience* fenetre = Fenetre(AIdentifiant)) return fenetre->SetValeurMin(AValeurMin);
  if (TypeInfoCreationDiffereeMerePatience* info = Annonce(AIdentifiant)) {
    info->ValeurMin = AValeurMin;
    info->ValeurMinModifiee = true;
  }
}

void TFabriqueMerePatience::SetValeurMax(const TGUID& AIdentifiant, int32_t AValeurMax) {
  if (TKzMerePatience* fenetre = Fenetre(AIdentifiant)) return fenetre->SetValeurMax(AValeurMax);
  if (TypeInfoCreationDiffereeMerePatience* info = Annonce(AIdentifiant)) {
    info->ValeurMax = AValeurMax;
    info->ValeurMaxModifiee = true;
  }
}

void TFabriqueMerePatience::SetOptions(const TGUID& AIdentifiant, TKzPatienceOptions AOptions) {
  if (TKzMerePatience* fenetre = Fenetre(AIdentifiant)) return fenetre->SetOptions(AOptions);
  // No flag is needed: the record has held options since the announcement, and Afficher passes
  // them to the constructor.
  if (TypeInfoCreationDiffereeMerePatience* info = Annonce(AIdentifiant)) info->Options = AOptions;
}

bool TFabriqueMerePatience::Interruption(const TGUID& AIdentifiant) {
  TKzMerePatience* fenetre = Fenetre(AIdentifiant);
  // A pending announcement has no window either, so it answers true until Afficher has made one.
  return !fenetre || fenetre->Interruption();
}

void TFabriqueMerePatience::NettoyerInterruption(const TGUID& AIdentifiant) {
  if (TKzMerePatience* fenetre = Fenetre(AIdentifiant)) fenetre->NettoyerInterruption();
}

TRect TFabriqueMerePatience::GetScreenRect(const TGUID& AIdentifiant) {
  TKzMerePatience* fenetre = Fenetre(AIdentifiant);
  return fenetre ? RectangleEcranControle(*fenetre) : TRect{0, 0, 0, 0};
}

IPtr<IFabriqueProgression> CreerFabriqueProgression(bool ACreationDifferee) {
  // Calls the overload that takes the asynchronous interface, not this function again.
  return CreerFabriqueProgression(
      IPtr<IFabriqueProgressionAsync>(Creer<TFabriqueMerePatience>(ACreationDifferee)));
}

IPtr<IProgression> CreerProgressionPatience(TKzPatienceOptions AOptions, const String& ACaption) {
  return CreerFabriqueProgression(false)->Creer(AOptions, ACaption);
}
