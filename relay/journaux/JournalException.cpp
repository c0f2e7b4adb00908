/*
 * Turns a caught exception or a described anomaly into one error-level entry of a monthly JSON
 * journal that the object creates and holds. The entry is built pair by pair, then written; a
 * std::exception raised on the way stops here, so the calling handler carries on.
 */
#include "relay/journaux/JournalException.h"

#include "CommunProduits/Application/Diagnostics/AidesDeveloppeur.h"
#include "CommunProduits/Objets/Fichiers/KzPath.h"
#include "CommunProduits/Securite/Systeme/AdressesCode.h"
#include "relay/journaux/JournalJson.h"
#include "relay/journaux/ThreadJournalAsync.h"

namespace {

// The result's text with its details on the same line, else the exception's message.
String MessageAvecResultat(const std::exception& AException) {
  // An exception that carries no result, or a null one, falls through to its plain message. The
  // const_cast is there because dynamic_cast cannot drop const.
  if (auto* avecResultat =
          dynamic_cast<IExceptionAvecResultat*>(const_cast<std::exception*>(&AException)))
    if (IPtr<IResultat> resultat = avecResultat->GetResultat())
      return TexteErreurAvecDetail(*resultat, kDetailSurUneLigne);
  return MessageException(AException);
}

}  // namespace

TJournalException::TJournalException(StringView ARepertoire)
    : TImplemente(true),
      FJournalJson(CreerReference<IJournal, TJournalJson>(
          u"JournalExceptions", CombinerChemin(ARepertoire, u"JournalExceptions/*.log", false),
          pMensuel)) {
  FJournalJson->AjouterPurgateur(CreerReference<IPurgateur, TPurgateurTailleTotale>(kTailleMaxKo));
  // Off before Activer: control traces start on, and activation would otherwise write an
  // "ActivationTrace" line.
  FJournalJson->ActiverTracesControle(false);
  FJournalJson->Activer(true);
}

void TJournalException::TracerException(const std::exception& AException, StringView AContexte) {
  try {
    if (dynamic_cast<const EAbort*>(&AException)) return;
    // A lone text selects the message form: it becomes the "message" pair in "fields", and the
    // line has no "event" member.
    IPtr<IJournalObject> entree = FJournalJson->NouvelleEntree(lnError, u"ExceptionInattendue");
    entree->Ajouter(u"contexte", AContexte)
        .Ajouter(u"exceptionClass", NomClasseException(AException))
        .Ajouter(u"exceptionAddr", AdresseExceptionEnTexte())
        .Ajouter(u"exceptionMessage", MessageAvecResultat(AException));
    entree->Ecrire();
  } catch (const std::exception&) {
    // The caller's handling goes on.
  }
}

void TJournalException::TracerAnomalie(StringView AContexte, StringView ADescription) {
  try {
    IPtr<IJournalObject> entree = FJournalJson->NouvelleEntree(lnError, u"Anomalie");
    entree->Ajouter(u"contexte", AContexte).Ajouter(u"description", ADescription);
    entree->Ecrire();
  } catch (const std::exception&) {
    // The caller's handling goes on.
  }
}
