/*
 * Queues network events and shows them on request, one per call. SignalerEvenementReseau files an
 * event under its kind, and AfficherMessageSuivant takes the oldest of a kind and lets Afficher
 * choose its form. A subscriber to the connection notices switches the displayer in and out of
 * re-establishment, during which events bypass the queues. Two flags guard the work:
 * FEnRetablissement for what comes in, FAffichageEnCours for what is shown.
 */
#include "console/application/MessagesEvenementsReseau.h"

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Widgets/Dialogues/BoitesCasesACocher.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "console/coquille/GestionMessageSimpleSkin.h"

void TAbonneRCAfficheurMessageReseau::SurEntreeModeRetablissementConnexion(
    const IPtr<IInfosRetablissementConnexion>&, int32_t) {
  if (FAfficheur) FAfficheur->EntrerRetablissement();
}

void TAbonneRCAfficheurMessageReseau::SurSortieModeRetablissementConnexion(
    TypeRaisonSortieModeRetablissementConnexion ARaison, const IPtr<IInfosRetablissementConnexion>&) {
  if (FAfficheur) FAfficheur->SortirRetablissement(ARaison);
}

TAfficheurMessagesEvenementsReseau::TAfficheurMessagesEvenementsReseau(
    TypeOptionsAfficheurMessagesReseau AOptions)
    : TImplemente(true), FOptions(std::move(AOptions)) {
  // Reads FOptions, as AOptions has been moved from. Without an invoker there is no subscriber,
  // and events are then queued directly unless EntrerRetablissement is called from elsewhere.
  if (FOptions.GestionnaireRetablissement)
    FAbonneRetablissement = CreerReference<TAbonneRCAfficheurMessageReseau>(
        FOptions.GestionnaireRetablissement, *this);
}

TAfficheurMessagesEvenementsReseau::~TAfficheurMessagesEvenementsReseau() {
  if (!FAbonneRetablissement) return;
  // The subscriber points to this object without owning it and may outlive it, so the link is cut
  // before unsubscribing.
  FAbonneRetablissement->Oublier();
  FAbonneRetablissement->Desabonner();
}

void TAfficheurMessagesEvenementsReseau::SignalerEvenementReseau(
    const TypeInfosMessageReseau& AInfos) {
  if (FEnRetablissement) {
    // The kind is not checked here; that happens when the event is signalled again on the way out.
    if (!FMessageRetenu) FMessageRetenu = std::make_unique<TMessageEvenementReseau>(AInfos);
    return;
  }
  // Numero becomes an index into the three queues: 0 to 2 are kept, -1 or 3 is dropped.
  if (AInfos.Numero < 0 || static_cast<size_t>(AInfos.Numero) >= kNombreGenres) return;
  auto& file = FFiles[static_cast<size_t>(AInfos.Numero)];
  // One lost connection waiting says all the others would.
  if (AInfos.Numero == static_cast<int32_t>(TypeGenreMessageReseau::GM_Deconnexion) &&
      !file.empty())
    return;
  file.push_back(AInfos);
}

void TAfficheurMessagesEvenementsReseau::EntrerRetablissement() {
  FEnRetablissement = true;
  // An event held from an earlier re-establishment must not be taken for the cause of this one.
  FMessageRetenu.reset();
}

void TAfficheurMessagesEvenementsReseau::SortirRetablissement(
    TypeRaisonSortieModeRetablissementConnexion ARaison) {
  std::unique_ptr<TMessageEvenementReseau> retenu = std::move(FMessageRetenu);
  // Cleared before signalling, or the event would be held back again instead of queued.
  FEnRetablissement = false;
  // Reconnected, the event held back is news no more; failed, it tells why.
  if (retenu && ARaison == TypeRaisonSortieModeRetablissementConnexion::RSMRC_ReconnexionImpossible)
    SignalerEvenementReseau(retenu->GetInfos());
}

void TAfficheurMessagesEvenementsReseau::AfficherMessageSuivant(TypeGenreMessageReseau AGenre,
                                                                bool AForcerNotification) {
  const auto genre = static_cast<size_t>(AGenre);
  if (FAffichageEnCours || genre >= kNombreGenres || FFiles[genre].empty()) return;
  // Taken out of the queue before it is shown: a box's loop may let new events in, and a reference
  // into the vector would not survive its growth.
  const TypeInfosMessageReseau infos = std::move(FFiles[genre].front());
  FFiles[genre].erase(FFiles[genre].begin());
  FAdresseDernierServeur = infos.AdresseIpServeur;
  FPortDernierServeur = infos.PortTCPServeur;
  FAffichageEnCours = true;
  // Lowers the flag when showing throws as well; left raised, it would block every later message.
  struct TFinAffichage {
    bool& Drapeau;
    ~TFinAffichage() { Drapeau = false; }
  } fin{FAffichageEnCours};
  Afficher(infos, AForcerNotification);
}

void TAfficheurMessagesEvenementsReseau::Afficher(const TypeInfosMessageReseau& AInfos,
                                                  bool AForcerNotification) {
  const bool html = AInfos.Options.Contient(TypeOptionMessageReseau::omrFormatHTML);
  // Notification comes first, so an event that asks for the diagnostic button loses it in this
  // mode.
  if (FOptions.ModeNotification || FOptions.CibleNotification || AForcerNotification) {
    AfficherMessageSimpleAvecDelai(AInfos.StrMessage, AInfos.StrTitre, kDureeNotificationMs,
                                   kGenreMessageErreur, kBoutonFermer, true, kEmpilementParDefaut,
                                   html ? kOptionMessageHtml : 0);
    return;
  }
  // Without a diagnostic to run the button would promise nothing.
  if (FOptions.ServiceDiagnostic &&
      AInfos.Options.Contient(TypeOptionMessageReseau::omrAvecBoutonDiagReseau)) {
    // The box is already destroyed when the diagnostic starts, since AfficherBoiteDiagnostic frees
    // it on return.
    if (AfficherBoiteDiagnostic(AInfos)) FOptions.ServiceDiagnostic->LancerDiagnostic(0);
    return;
  }
  InformationSimple(AInfos.StrMessage, AInfos.StrTitre, html ? kOptionMessageHtml : 0);
}

// The answer travels through FDiagnosticDemande, set by the button's handler while ShowModal runs,
// and not through the modal result. It is reset for each box, so an earlier yes does not count.
bool TAfficheurMessagesEvenementsReseau::AfficherBoiteDiagnostic(
    const TypeInfosMessageReseau& AInfos) {
  auto* boite = CreerComposant<TKzInformationNCheckBox>(GetFicheParenteDialogue(), TKzBDBoutons{});
  struct TFinBoite {
    TAfficheurMessagesEvenementsReseau& Afficheur;
    TKzInformationNCheckBox* Boite;
    ~TFinBoite() {
      // Cleared before the box is freed, so SurClicDiagnostic cannot reach a destroyed one.
      Afficheur.FBoiteDiagnostic = nullptr;
      Detruire(Boite);
    }
  } fin{*this, boite};
  FBoiteDiagnostic = boite;
  FDiagnosticDemande = false;
  INCheckBoxable& cases = *boite->GetNCheckBox();
  cases.SetDisplayHTML(AInfos.Options.Contient(TypeOptionMessageReseau::omrFormatHTML));
  cases.SetTitreMessage(AInfos.StrTitre);
  cases.SetTexteMessage(AInfos.StrMessage);
  cases.AjouterUnBouton(u"Diagnostiquer ...", u"BtnLancerDiagReseau", -1,
                        TNotifyEvent(this, &TAfficheurMessagesEvenementsReseau::SurClicDiagnostic));
  boite->ShowModal();
  return FDiagnosticDemande;
}

void TAfficheurMessagesEvenementsReseau::SurClicDiagnostic(TObject*) {
  if (!FBoiteDiagnostic) return;
  FDiagnosticDemande = true;
  // Setting a modal result closes the box and lets ShowModal return.
  FBoiteDiagnostic->ModalResult = kResultatDiagnostic;
}
