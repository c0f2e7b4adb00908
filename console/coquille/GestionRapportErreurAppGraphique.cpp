/*
 * Sorts an exception caught by the main loop into one of three outcomes: nothing shown, a plain
 * message, or a modal box with a report button. The button's click arrives while ShowModal is
 * still running, so TraiterException passes the exception and its date to EnvoyerRapportClic
 * through two fields, set before the box opens and reset once it is gone. The click asks for a
 * comment, then EnvoyerRapportException reduces the exception to its class name and message for
 * the base class's EnvoyerRapport.
 */
#include "console/coquille/GestionRapportErreurAppGraphique.h"

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Widgets/Dialogues/BoitesCasesACocher.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "console/coquille/FicheMemo.h"

TGestionRapportErreurAppGraphique::TGestionRapportErreurAppGraphique(
    IBouclePrincipale& ABoucle, const IPtr<IInformationApplication>& AInformationApplication,
    const IPtr<ISessionsClientsHttp>& ASessionsHttp, TypeTabClassesExceptions AClassesIgnorees,
    TypeTabClassesExceptions AClassesMessageSimple)
    : TGestionRapportErreur(ABoucle, AInformationApplication, nullptr, nullptr, ASessionsHttp,
                            std::move(AClassesIgnorees), std::move(AClassesMessageSimple)) {}

void TGestionRapportErreurAppGraphique::TraiterException(TObject*,
                                                         const std::exception& AException) {
  // Held while the box is shown: the program may let it go meanwhile.
  const IPtr<IGestionRapportErreur> garde(this);
  try {
    switch (Classer(AException)) {
      case TypeClassementException::ceIgnoree:
        return;
      case TypeClassementException::ceMessageSimple:
        if (const String message = MessageException(AException); !message.empty())
          InformationSimple(message, kTitreRapportErreur);
        return;
      case TypeClassementException::ceRapport:
        break;
    }
    // Only borrowed: the exception belongs to the caller and stays alive because ShowModal returns
    // before this method does. It must not be kept any longer.
    FExceptionEnCours = &AException;
    // Taken before the box opens, so the report bears the time of the error and not that of the
    // click.
    FDateException = Horloge().UTCMs();
    auto* boite = CreerComposant<TKzInformationNCheckBox>(GetFicheParenteDialogue(),
                                                          TKzBDBoutons{KzBFermer, KzBRappErr});
    try {
      TKzCustomNCheckBox& cases = *boite->GetNCheckBox();
      cases.SetTitreMessage(kTitreRapportErreur);
      cases.SetTexteMessage(MessageException(AException));
      boite->SetClicBouton(
          KzBRappErr, TNotifyEvent(this, &TGestionRapportErreurAppGraphique::EnvoyerRapportClic));
      boite->ShowModal();
    } catch (...) {
      // The rethrow ends in the outer catch, which swallows it, so the box is freed and the two
      // fields are still reset.
      Detruire(boite);
      throw;
    }
    Detruire(boite);
  } catch (...) {
    // Showing an error never raises another one out of the loop's handler.
  }
  // Reached after a normal closing and after a failure alike. The ignored and plain-message cases
  // return earlier, but they have not set the fields.
  FExceptionEnCours = nullptr;
  FDateException = 0;
}

void TGestionRapportErreurAppGraphique::EnvoyerRapportClic(TObject* ASender) {
  String commentaire;
  TFicheMemo::Saisir(u"Envoi du rapport d'erreur", u"Complément d'informations", 0, commentaire,
                     true,
                     u"Merci de saisir ici les circonstances d'utilisation ayant générées "
                     u"l'erreur (fonctionnalité utilisée, commande activée ...)",
                     true);
  IPtr<IInterface> fiche;
  // Finds the form that holds the clicked button, to go with the report. A sender that is no
  // control, or one without a form, leaves fiche null and the report is still sent.
  if (auto* controle = dynamic_cast<TControl*>(ASender))
    if (TCustomForm* boite = GetParentForm(controle))
      fiche = IPtr<IInterface>(boite->CommeInterface());
  if (FExceptionEnCours)
    EnvoyerRapportException(*FExceptionEnCours, FDateException, commentaire, fiche);
}

void TGestionRapportErreurAppGraphique::EnvoyerRapportException(const std::exception& AException,
                                                                int64_t ADateUTCMs,
                                                                StringView ACommentaire,
                                                                const IPtr<IInterface>& AFiche) {
  EnvoyerRapport(NomClasseException(AException), MessageException(AException), 0, ADateUTCMs, 1,
                 ACommentaire, AFiche);
}
