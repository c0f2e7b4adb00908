// The write side of the database object: a new base, its files, saves, copies, closing and the
// per-user customisation files.
#include "relay/base/NetBase.h"

#include <cassert>
#include <memory>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Plateforme/RemplacementFichier.h"
#include "CommunProduits/Plateforme/Volumes.h"
#include "relay/base/Erreurs/AccumulationErreurs.h"
#include "relay/base/Erreurs/ExceptionsNet.h"
#include "relay/base/PersonnalisationsUtilisateur.h"

namespace {

inline constexpr char16_t kTitreEcritureBase[] = u"Erreur écriture base";

// A null progress is accepted, so callers can pass theirs on unchecked.
void Titre(IProgression* AProgression, const String& ATitre) {
  if (AProgression) AProgression->SetChangeTitre(ATitre);
}

}  // namespace

// Builds the content in memory only; no file is written here. With ACharger the base ends in the
// loaded state and the end-of-read events go out. CreerBase passes false, because
// CreerFichiersBase then writes the content, reads it back and sends the end-of-read event itself.
// Errors returned by the steps are gathered in the result, while an exception closes the base and
// goes on to the caller.
IPtr<IResultat> TNetBase::NouvelleBase(const TypeInitialisationNetBase& AInitialisation,
                                       bool ACharger) {
  IPtr<IResultat> resultat;
  try {
    if (FFormats) {
      SetGestionSecret(TGestionSecretChiffrementSymetrique::CreerNouveau(FFormats->GetSource(), 0));
      FProduit = FFormats->ClasseEcriture().ProduitFormat();
    }
    // The version must be set before any persisted table is made: CreerTableNet compares FVersion
    // with each table's minimum version and returns null for a table whose version has not come.
    AffecterVersion(VersionProgramme(), true);
    {
      // The batch ends with this block, so the changes held back are released before the load
      // events below. On an exception it is released during unwinding, before FermerBase runs.
      TLotNotificationsXi lot(FBaseXi);
      PreparerContenu();
      if (AInitialisation) AInitialisation(*this);
      NouvelIdentifiant(false);
      if (FBaseXi) {
        // Emptying comes first; done after CreerArticlesInitiaux it would remove the initial
        // articles.
        FBaseXi->ViderTables();
        FBaseXi->CreerArticlesInitiaux(nullptr, false);
        FBaseXi->RestreindreReferencements();
      }
      AccumulerErreur(ControlerApresLecture(5).get(), resultat, kTitreEcritureBase);
      SurNouvelleBase();
      if (FBaseXi) FBaseXi->ApresCreationBase();
      AccumulerErreur(InitialiserInfosUtilisateur().get(), resultat, kTitreEcritureBase);
      // The loaded state is entered while the batch still holds notifications, so whoever receives
      // them on release already finds EstChargee true.
      if (ACharger) {
        if (FBaseXi) FBaseXi->SetEtatChargement(1);
        EntrerEtat(kEtatNetBaseChargee);
      }
    }
    if (ACharger) {
      Notifier(TypeEvenementNetBase::evt_ChargementBaseChange);
      SurChargement();
      Notifier(TypeEvenementNetBase::evt_FinLectureDonnees);
      Notifier(TypeEvenementNetBase::evt_FinLectureBase);
      Notifier(TypeEvenementNetBase::evt_FinLectureParametresUtilisateurs);
    }
  } catch (...) {
    FermerBase(true);
    throw;
  }
  return resultat;
}

// Expects the content to be in memory already. It saves that content into the new file, reads it
// back by the steps of a normal read, then saves again. If a step throws, the base is closed
// without saving customisations, ApresEchecOuverture runs and the exception goes on.
IPtr<IResultat> TNetBase::CreerFichiersBase(
    const String& ANom, std::vector<TypeModeOuvertureFichier> AModes, IProgression* AProgression,
    IGestionResultatVerrouillageFichier* AGestionVerrouillage,
    const TypeUtilisateurNetBase& AUtilisateur) {
  IPtr<IResultat> resultat;
  try {
    AffecterNom(ANom);
    // The file layer may create the missing file only while this state holds. It lasts for the try
    // block and is left before the handler closes the base.
    TEtatNetBaseTemporaire creation(*this, kEtatNetBaseCreation);
    OuvrirFichiers(ModesOuverture(std::move(AModes)), AGestionVerrouillage, nullptr);
    if (AProgression) {
      AProgression->SetChangeTitre(Format(u"Création de la base %s", {ANom}));
      AProgression->Afficher();
    }
    // Mode 2, customisations only if this kind of base keeps them, no write observer told. The
    // null progress keeps the creation title on display, since Enregistrer would replace it with
    // its own.
    AccumulerErreur(Enregistrer(AUtilisateur, nullptr, 2, 1, 0).get(), resultat,
                    kTitreEcritureBase);
    AfficherProgressionLecture(AProgression);
    PreparerContenu();
    AvantLectureFichiers();
    {
      TEtatNetBaseTemporaire fichiers(*this, kEtatNetBaseLectureFichiers);
      // The read works on a memory copy of the locked file. State 11 covers this read alone and is
      // left before the user customisations are loaded.
      LireEtMettreAJourVersion(resultat, 0, CopieFichierVerrouille(), AProgression);
    }
    if (AParametresUtilisateurs(true)) ChargerPersonnalisationsUtilisateur(AUtilisateur, AProgression);
    VerifierVersionApresLecture(FVersion, AProgression);
    SurChargement();
    Notifier(TypeEvenementNetBase::evt_FinLectureBase);
    Notifier(TypeEvenementNetBase::evt_FinLectureParametresUtilisateurs);
    if (FBaseXi) FBaseXi->ApresCreationBase();
    // The second save brings into the file whatever the read, SurChargement or ApresCreationBase
    // changed in memory after the first one.
    AccumulerErreur(Enregistrer(AUtilisateur, nullptr, 2, 1, 0).get(), resultat,
                    kTitreEcritureBase);
  } catch (...) {
    Fermer(false, AUtilisateur, nullptr);
    ApresEchecOuverture();
    throw;
  }
  if (AProgression) AProgression->Masquer();
  return resultat;
}

// If NouvelleBase throws, no file has been touched. The errors returned by both steps end up in
// one result.
IPtr<IResultat> TNetBase::CreerBase(const String& ANom,
                                    std::vector<TypeModeOuvertureFichier> AModes,
                                    const TypeInitialisationNetBase& AInitialisation,
                                    IProgression* AProgression,
                                    const TypeUtilisateurNetBase& AUtilisateur,
                                    IGestionResultatVerrouillageFichier* AGestionVerrouillage) {
  IPtr<IResultat> resultat = NouvelleBase(AInitialisation, false);
  AccumulerErreur(CreerFichiersBase(ANom, std::move(AModes), AProgression, AGestionVerrouillage,
                                    AUtilisateur)
                      .get(),
                  resultat, kTitreEcritureBase);
  return resultat;
}

// AParametres 2 saves the customisations in every case, 1 only when AParametresUtilisateurs(false)
// agrees, 0 not at all. When the write throws, neither the customisation step nor
// evt_FinEnregistrer is reached.
IPtr<IResultat> TNetBase::Enregistrer(const TypeUtilisateurNetBase& AUtilisateur,
                                      IProgression* AProgression, uint8_t AMode,
                                      uint8_t AParametres, uint8_t ANotification) {
  Notifier(TypeEvenementNetBase::evt_DebutEnregistrer);
  Titre(AProgression, u"Enregistrement base en cours");
  IPtr<IResultat> resultat = EnregistrerFichier(AProgression, AMode, ANotification);
  if (AParametres == 2 || (AParametres == 1 && AParametresUtilisateurs(false))) {
    try {
      SauverPersonnalisationsUtilisateur(FNom, AUtilisateur, AProgression);
    } catch (const Exception&) {
      // The base is saved; a customisation that cannot be is not worth failing it.
    }
  }
  Notifier(TypeEvenementNetBase::evt_FinEnregistrer);
  return resultat;
}

// ANotification 1 becomes option 16 and 2 becomes option 32; another value tells no observer. The
// null formatter means the base's own file.
IPtr<IResultat> TNetBase::EnregistrerFichier(IProgression* AProgression, uint8_t AMode,
                                             uint8_t ANotification) {
  const uint32_t options = ANotification == 1   ? kEcritureNotifierAvant
                           : ANotification == 2 ? kEcritureNotifierApres
                                                : 0;
  return Ecrire(nullptr, options, AMode, TDateTime{}, AProgression);
}

// A file object is needed even when AFormateur is given, because it does the writing in both
// cases. Returned errors accumulate in the result; a failure caught below is added to them and
// leaves as EExceptionEcritureFichier carrying the whole, after evt_EchecEcritureBase.
IPtr<IResultat> TNetBase::Ecrire(TFichierReseau* AFormateur, uint32_t AOptions, uint8_t AMode,
                                 TDateTime ADate, IProgression* AProgression) {
  assert(SurThreadProprietaire());
  // Entered before AvantEcriture so that an override can already tell a stream save, whereas the
  // general writing state is entered only after that hook.
  TEtatNetBaseTemporaire versFlux(*this, kEtatNetBaseSauvegardeFlux, AOptions & kEcritureVersFlux);
  AvantEcriture(AFormateur != nullptr);
  TEtatNetBaseTemporaire ecriture(*this, kEtatNetBaseEcriture);
  TEtatNetBaseTemporaire fichier(*this, kEtatNetBaseEcritureFichier, AFormateur == nullptr);
  // Only a write to the own file ends the partial state and records the version last written; an
  // export into AFormateur leaves both as they were.
  if (!AFormateur) {
    SortirEtat(kEtatNetBaseFichierPartiel);
    FVersionDerniereEcriture = FVersion;
  }
  IPtr<IResultat> resultat;
  try {
    if (!FFichier) throw EExceptionEcritureFichier(CreerErreur(u"Base sans fichier"));
    if (AProgression) {
      AProgression->SetValeur(0);
      // One step per table and one for the end of the write: 4 tables give a maximum of 5.
      AProgression->SetValeurMax(static_cast<int32_t>(FTables.size()) + 1);
    }
    Notifier(TypeEvenementNetBase::evt_AvantEcritureBase);
    // The check follows evt_AvantEcritureBase, so it also covers what subscribers changed in
    // reply. An error it returns joins the result and is not tested here; an exception stops the
    // write.
    if (!(AOptions & kEcritureSansControle))
      AccumulerErreur(ControlerApresLecture(12).get(), resultat, kTitreEcritureBase);
    // The option bits are split into separate arguments: options 17 (16 + 1) ask for a block and
    // for the observer to be told before, not after.
    AccumulerErreur(FFichier
                        ->Ecrire(AFormateur, AMode, ADate, AOptions & kEcritureBloc,
                                 AOptions & kEcritureNotifierAvant,
                                 AOptions & kEcritureNotifierApres, true)
                        .get(),
                    resultat, kTitreEcritureBase);
    if (AProgression) AProgression->Avancer(1);
    // The session ends only after a successful write, and stays open when the caller passes
    // kEcritureGarderSession.
    if (!(AOptions & kEcritureGarderSession) && FSession) FSession->Terminer();
  } catch (EExceptionNet& AErreur) {
    // This handler comes first because the exception carries a complete result, where the general
    // one below has only a message to turn into an error.
    AccumulerErreur(AErreur.GetResultat().get(), resultat, kTitreEcritureBase);
    Notifier(TypeEvenementNetBase::evt_EchecEcritureBase);
    throw EExceptionEcritureFichier(resultat);
  } catch (const Exception& AErreur) {
    AccumulerErreur(CreerErreur(AErreur.Message()).get(), resultat, kTitreEcritureBase);
    Notifier(TypeEvenementNetBase::evt_EchecEcritureBase);
    throw EExceptionEcritureFichier(resultat);
  }
  Notifier(TypeEvenementNetBase::evt_ReussiteEcritureBase);
  return resultat;
}

// The copy works on the same in-memory base, so no rows are duplicated. The other options are
// kept: 2 becomes 3.
TPossede<TNetBase> TNetBase::CreerCopieTravail() {
  return CreerNetBase<TNetBase>(FNumeroBase, FBaseXi, FOptions | kOptionNetBaseCopieTravail,
                                FPersonnalisation, FInformationApplication);
}

// Null means success. The target name is resolved and compared with the current one, a working
// copy writes a complete image in memory, that image replaces the target, and the companion files
// follow. An Exception thrown on the way is turned into the returned error.
IPtr<IResultat> TNetBase::EnregistrerCopieSous(const String& ANom, uint8_t AMode,
                                               bool ACopierFichiersUtilisateurs,
                                               bool ASupprimerExistants, TDateTime ADate) {
  try {
    TNetBase* source = this;
    // A temporary file object works out the name ANom would become, without touching this base.
    // Both forms are compared with FNom, since a different spelling may lead to the same file.
    const String nomCible =
        FFichier ? [&] {
          TFichierNetBase essai(*this, *FFormats, FContexte, FFichier->GetExtension());
          essai.SetNomFichier(ANom, true);
          return essai.GetNomFichier();
        }()
                 : ANom;
    if (nomCible == FNom || ANom == FNom)
      return CreerErreur(Format(
          u"Il est impossible de créer une copie de la base courante sous le nom de la base "
          u"d'origine (%s)",
          {ANom}));
    String message;
    if (!TDisqueInfos::LeDisqueEstPret(ANom, &message)) return CreerErreur(message);

    TPossede<TNetBase> copie = CreerCopieTravail();
    // CreerCopieTravail hands over only the number, the in-memory base, the options, the
    // customisation and the application information. What else must be the same in the written
    // copy is transferred here, so a new field of that sort has to be added to this list.
    copie->SetIdentifiant(FIdentifiant);
    copie->FGestionVerrouillageDefaut = FGestionVerrouillageDefaut;
    copie->FProduit = FProduit;
    copie->FPays = FPays;
    copie->FFlags = FFlags;
    copie->FChiffreur = FChiffreur;
    copie->AffecterVersion(FVersion, false);
    // States belong to each object, so the stream state has to be carried over explicitly.
    if (EstDansEtat(kEtatNetBaseSauvegardeFlux)) copie->EntrerEtat(kEtatNetBaseSauvegardeFlux);
    if (!copie->FFichier) return CreerErreur(u"Base sans fichier");
    copie->AffecterNom(ANom);
    // Deletion through the copy also removes the files of the target's user folder. Without
    // ASupprimerExistants the database file is still replaced further down, but those other files
    // remain.
    if (ASupprimerExistants && FichierExiste(copie->FNom) && !copie->SupprimerFichiers())
      return CreerErreur(u"Impossible de supprimer les fichiers de même nom avant écriture");

    // The copy replaces the target whole once complete, so that a failed write leaves it.
    copie->AvantEcriture(true);
    // The file object is called directly below, not through TNetBase::Ecrire, so the pre-write
    // hooks are run by hand and the events Ecrire sends do not occur.
    copie->ControlerApresLecture(12);
    TFichierReseau image(TFluxFormateur(std::make_unique<TFluxMemoire>()));
    copie->FFichier->Ecrire(&image, AMode, ADate, false, false, false, true);
    // A code other than zero is a failure.
    if (const uint32_t code = RemplacerFichier(copie->FNom, image.Contenu(),
                                               ModeNouveauFichier(copie->FNom)))
      return CreerErreur(Format(u"Impossible de créer le fichier %s", {copie->FNom}) + u" : " +
                         TexteErreurFichier(code));
    // The name is kept because the next line destroys the working copy, which is no longer needed
    // for the companions.
    const String cible = copie->FNom;
    copie = TPossede<TNetBase>();

    if (!source->FFichier || !source->FFichier->GetFichierReseau()) return nullptr;
    const String soucheSource = TGestionnaireFluxPersonnalisationsUtilisateur::Souche(FNom);
    const String soucheCible = TGestionnaireFluxPersonnalisationsUtilisateur::Souche(cible);
    // With equal stems each companion would be its own target.
    if (soucheSource == soucheCible) return nullptr;
    // The last argument leaves out the database file, which is already written. When
    // ACopierFichiersUtilisateurs is false the list is empty and nothing is copied.
    for (const String& fichier : ListerFichiersBase(FNom, ACopierFichiersUtilisateurs, true)) {
      // A companion lies under the source's stem; its place under the target's keeps the rest.
      if (!fichier.starts_with(soucheSource + u"/")) continue;
      // With stems /a/x and /b/y, /a/x/u/1 becomes /b/y/u/1. The kept part starts with a slash, so
      // the rfind below always finds one.
      const String vers = soucheCible + fichier.substr(soucheSource.size());
      if (vers == fichier || !FichierExiste(fichier)) continue;
      TBytes octets;
      const size_t barre = vers.rfind(u'/');
      // The steps run in this order and the first failure skips the rest: nothing is created for a
      // file that cannot be read. What was copied before the failure stays in place.
      if (LireFichierEntier(fichier, octets, UINT32_MAX) != 0 ||
          CreerDossiers(vers.substr(0, barre), 0700) != 0 ||
          RemplacerFichier(vers, octets, ModeNouveauFichier(vers)) != 0)
        return CreerErreur(Format(u"Erreur de copie du fichier %s en %s", {fichier, vers}));
    }
    return nullptr;
  } catch (const EExceptionControlePreEcriture& AErreur) {
    return CreerErreur(AErreur.Message());
  } catch (const Exception& AErreur) {
    return CreerErreur(AErreur.Message());
  }
}

// With 3 files in the user folder the list has 4 names, or 3 with ASansFichierBase. Subfolders are
// skipped, and a folder that cannot be listed adds nothing.
std::vector<String> TNetBase::ListerFichiersBase(const String& ANom, bool AAvecUtilisateurs,
                                                 bool ASansFichierBase) {
  std::vector<String> fichiers;
  fichiers.reserve(100);
  if (!ASansFichierBase) fichiers.push_back(ANom);
  if (!AAvecUtilisateurs) return fichiers;
  const String dossier = TGestionnaireFluxPersonnalisationsUtilisateur::DossierUtilisateurs(ANom);
  std::vector<TEntreeDossier> entrees;
  if (ListerDossier(dossier, u"*.*", entrees) == 0)
    for (const TEntreeDossier& entree : entrees)
      if (!entree.EstDossier) fichiers.push_back(dossier + u"/" + entree.Nom);
  return fichiers;
}

// The database file goes first; if it cannot be deleted, its companions are left alone. The
// outcome of deleting a companion does not change the result.
bool TNetBase::SupprimerFichiers() {
  if (!FFichier || !FFichier->SupprimerFichier()) return false;
  for (const String& fichier : ListerFichiersBase(FNom, true, true)) DetruireFichier(fichier);
  return true;
}

void TNetBase::Fermer(bool ASauverParametres, const TypeUtilisateurNetBase& AUtilisateur,
                      IProgression* AProgression) {
  // Customisations must be saved before FermerBase, which clears FNom, the name they are stored
  // under.
  if (ASauverParametres && AParametresUtilisateurs(false)) {
    try {
      SauverPersonnalisationsUtilisateur(FNom, AUtilisateur, AProgression);
    } catch (const Exception&) {
      // Closing goes on without the customisation.
    }
  }
  FermerBase(true);
}

// ASignaler governs only the SurFermetureBase call in LibererContenu; the two events are sent
// either way. The in-memory tables are emptied here only after both.
void TNetBase::FermerBase(bool ASignaler) {
  Notifier(TypeEvenementNetBase::evt_AvantFermetureBase);
  LibererContenu(ASignaler);
  Notifier(TypeEvenementNetBase::evt_ApresFermetureBase);
  if (FBaseXi) FBaseXi->ViderTables();
}

// The customisation is told while the base still has its name and loaded state. The state is then
// left before evt_ChargementBaseChange, so a subscriber that asks EstChargee gets false. The name
// is cleared last.
void TNetBase::LibererContenu(bool ASignaler) {
  if (FPersonnalisation) {
    if (ASignaler) FPersonnalisation->SurFermetureBase(*this);
    FPersonnalisation->SurDetachementBase(*this);
  }
  SortirEtat(kEtatNetBaseChargee);
  if (FBaseXi) FBaseXi->SetEtatChargement(0);
  Notifier(TypeEvenementNetBase::evt_ChargementBaseChange);
  AffecterNom(String(), true);
}

// Turns an exception of the file layer into false; a base without file object also gives false.
bool TNetBase::VerifierValiditeFichiersOuverts(bool ARouvrir) {
  try {
    if (!FFichier) return false;
    FFichier->VerifierOuverture(ARouvrir);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

void TNetBase::CopierFichierDansFormateur(IBinaryFormatter& AFormateur, bool AAvecTaille) {
  // This check may reopen the file, and its success also guarantees that FFichier is not null
  // below.
  if (!VerifierValiditeFichiersOuverts(true))
    throw EExceptionEcritureFichier(CreerErreur(u"Echec VerifierValiditeFichiersOuverts"));
  FFichier->CopierDansFlux(AFormateur, AAvecTaille);
}

void TNetBase::ChargerPersonnalisationsUtilisateur(const TypeUtilisateurNetBase& AUtilisateur,
                                                   IProgression* AProgression) {
  TBytes octets;
  try {
    octets = TGestionnaireFluxPersonnalisationsUtilisateur::RecupererFlux(
        FNom, AUtilisateur.Genre, AUtilisateur.Ident, AUtilisateur.GenreClient);
  } catch (const Exception&) {
    // A failed retrieval becomes an empty stream, which LirePersonnalisationsUtilisateur answers
    // with the defaults, so it does not make the open fail.
    octets.clear();
  }
  TFichierReseau flux(TFluxFormateur(std::make_unique<TFluxMemoire>(std::move(octets))));
  LirePersonnalisationsUtilisateur(flux.Formateur(), AProgression);
}

// An empty stream or an Exception during the read leads to the defaults, set over whatever was
// read before the failure. In both cases the event is sent and the closing hook runs.
void TNetBase::LirePersonnalisationsUtilisateur(IBinaryFormatter& AFormateur,
                                                IProgression* AProgression) {
  AvantChargementParametresUtilisateurs(AProgression);
  bool defauts = AFormateur.GetFlux().Taille() == 0;
  if (!defauts) {
    try {
      Titre(AProgression, u"Chargement des paramètres utilisateur");
      LireParametresUtilisateurs(AFormateur, AProgression);
    } catch (const Exception&) {
      defauts = true;
    }
  }
  if (defauts) InitialiserInfosUtilisateur();
  Notifier(TypeEvenementNetBase::evt_FinLectureParametresUtilisateurs);
  ApresChargementParametresUtilisateurs();
}

// Only announces the save and writes nothing, so the stream stays empty, which on reading means
// defaults. An override has to call this method if the event is still wanted.
IPtr<IResultat> TNetBase::EcrireParametresUtilisateurs(IBinaryFormatter&) {
  Notifier(TypeEvenementNetBase::evt_DebutEnregistrerParametresUtilisateur);
  return nullptr;
}

// The image is completed in memory before it is stored, so an exception in
// EcrireParametresUtilisateurs means SauverFlux is not called. Exceptions are left to the caller;
// Enregistrer and Fermer absorb them.
void TNetBase::SauverPersonnalisationsUtilisateur(const String& ANomBase,
                                                  const TypeUtilisateurNetBase& AUtilisateur,
                                                  IProgression* AProgression) {
  Titre(AProgression, u"Enregistrement des paramètres utilisateurs");
  TFichierReseau flux(TFluxFormateur(std::make_unique<TFluxMemoire>()));
  EcrireParametresUtilisateurs(flux.Formateur());
  TGestionnaireFluxPersonnalisationsUtilisateur::SauverFlux(
      flux.Contenu(), ANomBase, AUtilisateur.Genre, AUtilisateur.Ident, AUtilisateur.GenreClient);
}
