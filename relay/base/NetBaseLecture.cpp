// The read sequences of the database object: a file opened in the first mode that succeeds, a
// stream image, and the read with correction.
#include "relay/base/NetBase.h"

#include <cassert>
#include <memory>

#include "CommunProduits/Base/Format.h"
#include "relay/base/Erreurs/AccumulationErreurs.h"
#include "relay/base/Erreurs/ExceptionsNet.h"

namespace {

inline constexpr char16_t kTitreLectureBase[] = u"Erreur lecture base";
inline constexpr char16_t kTitreLectureFichiers[] = u"Erreurs LireBaseDepuisFichiers";
inline constexpr char16_t kTitreLectureStream[] = u"Erreurs LireBaseDepuisStream";
inline constexpr char16_t kTitreInfosUtilisateur[] = u"Erreurs InitialiserInfosUtilisateur";

// Accepts null, so the success and failure paths of a read can both call it without testing for a
// progress display first.
void MasquerProgression(IProgression* AProgression) {
  if (AProgression) AProgression->Masquer();
}

}  // namespace

// A list given by the caller is kept as it stands; only an empty one is offered to
// FPersonnalisation to fill. The result may still be empty, and then the loop of OuvrirFichiers
// makes no attempt at all.
std::vector<TypeModeOuvertureFichier> TNetBase::ModesOuverture(
    std::vector<TypeModeOuvertureFichier> AModes) {
  if (AModes.empty() && FPersonnalisation)
    FPersonnalisation->ModesOuvertureParDefaut(*this, AModes);
  return AModes;
}

// Only code 1 is judged here; for any other code the result is 0 and AMessage is left alone. 0
// therefore does not mean that the file is good: ExaminerFichier still turns the code itself into
// a message.
int32_t TNetBase::VerdictExamen(int32_t ACode, const TypeVersion& AVersion, String& AMessage) {
  if (ACode == 1 && TypeVersion::Comparer(TypeVersion(AVersion, 2, true),
                                          TypeVersion(VersionProgramme(), 2, true)) > 0) {
    AMessage = u"La base que vous souhaitez ouvrir a été enregistrée avec une version supérieure";
    return -1;
  }
  return 0;
}

// Failure is carried by the message: a non-empty one is thrown. With code 1 and a file newer than
// the program, the verdict is -1 and its message stands; with code 1 and an equal version, the
// verdict is 0 and the message becomes "Fichier invalide". Code 0 leaves the message empty and the
// file is accepted.
void TNetBase::ExaminerFichier(bool ARenouveler) {
  if (!FFormats || !FFichier) throw EExceptionNet(CreerErreur(u"Fichier invalide"));
  const TNetFormatterClass* classe = nullptr;
  TypeVersion version;
  IPtr<IGestionSecretChiffrementSymetrique> gestion;
  const int32_t code = FFormats->LireVersionFichier(FFichier->GetNomFichier(),
                                                     ARenouveler ? 2 : 1, classe, version, gestion);
  String message;
  if (VerdictExamen(code, version, message) == 0) {
    if (code == 1 || code == -1) message = u"Fichier invalide";
    if (code == -2)
      message =
          u"La base est en cours d'utilisation ou vos droits sur le fichier sont insuffisants.";
    if (code == -3) message = u"Le fichier n'existe pas !";
  }
  if (!message.empty()) throw EExceptionNet(CreerErreur(message));
  // The secret manager, product and version are stored only past the throw above, so a refused
  // file does not replace those of the current base.
  SetGestionSecret(gestion);
  if (classe) FProduit = classe->ProduitFormat();
  AffecterVersion(version, true);
}

// Tries the modes in list order and stops at the first that succeeds. When all of them fail it
// returns normally, with FModeOuverture as it was; the failure shows up later, when
// CopieFichierVerrouille finds no locked file.
void TNetBase::OuvrirFichiers(const std::vector<TypeModeOuvertureFichier>& AModes,
                              IGestionResultatVerrouillageFichier* AGestionVerrouillage,
                              IVerificationRecuperationBackup* ARecuperation) {
  // The default handler may be null as well, which is why each later use tests the pointer.
  IGestionResultatVerrouillageFichier* gestion =
      AGestionVerrouillage ? AGestionVerrouillage : FGestionVerrouillageDefaut.get();
  const bool creer = EstDansEtat(kEtatNetBaseCreation) || EstDansEtat(kEtatNetBaseCreationSiAbsent);
  for (size_t i = 0; i < AModes.size(); ++i) {
    const TypeModeOuvertureFichier mode = AModes[i];
    // Each attempt starts from a closed file, so nothing opened under the previous mode carries
    // over into this one.
    FFichier->Fermer();
    bool echec = false;
    try {
      // Ouvrir and Creer report failure by a non-null result, or by an exception, and both count
      // the same: the next mode is tried. An absent file is created only in a creation state or in
      // the file-writing state.
      if (FFichier->FichierExiste())
        echec = FFichier->Ouvrir(mode, false) != nullptr;
      else if (creer || EstDansEtat(kEtatNetBaseEcritureFichier))
        echec = FFichier->Creer(mode) != nullptr;
    } catch (const Exception&) {
      echec = true;
    }
    if (echec) {
      FFichier->Fermer();
      // The handler is told which mode comes next, or GOF_Aucun after the last. With three modes,
      // a failure at i = 1 announces AModes[2]; at i = 2, i + 1 is 3, which is not below the size,
      // so GOF_Aucun is passed.
      if (gestion)
        gestion->SurEchecVerrouillage(
            *this, mode,
            i + 1 < AModes.size() ? AModes[i + 1] : TypeModeOuvertureFichier::GOF_Aucun, *FFichier);
      continue;
    }
    FModeOuverture = mode;
    if (gestion) gestion->SurReussiteVerrouillage(*this, mode);
    String message;
    // The recovery check is asked only when the file was opened in a mode other than the two
    // read-only ones. Its exception leaves with the file still open; the failure path of
    // LireBaseDepuisFichiers closes it.
    if (ARecuperation && mode != TypeModeOuvertureFichier::GOF_LectureSeule &&
        mode != TypeModeOuvertureFichier::GOF_LectureSeuleExclusive &&
        ARecuperation->AbandonnerPourRecuperation(FFichier->GetNomFichier(), message))
      throw EExceptionAbandonPourRecuperationBackup(CreerErreur(message));
    return;
  }
}

// Builds a second file object over a memory stream of the locked file's contents. LireDonnees
// reads from that one, while the locked file itself stays held for the base.
std::unique_ptr<TFichierReseau> TNetBase::CopieFichierVerrouille() {
  TFichierReseau* fichier = FFichier->GetFichierReseau();
  if (!fichier)
    throw EExceptionLectureFichier(
        CreerErreur(Format(u"Fichier %s non verrouillé", {FFichier->GetNomFichier()})));
  return std::make_unique<TFichierReseau>(
      TFluxFormateur(std::make_unique<TFluxMemoire>(fichier->Contenu())));
}

// The order matters: tables are emptied first, then the customisation prepares, then ApresVidage
// runs on the emptied base, and only then is the customisation detached and attached again.
void TNetBase::PreparerContenu() {
  if (FBaseXi) FBaseXi->ViderTables();
  if (FPersonnalisation) FPersonnalisation->AvantPreparation(*this);
  if (FBaseXi) {
    // The batch ends with this block, before the detach and open calls below.
    TLotNotificationsXi lot(FBaseXi);
    FBaseXi->ApresVidage();
  }
  if (FPersonnalisation && !EstDansEtat(kEtatNetBaseCorrectionSecondePasse)) {
    FPersonnalisation->SurDetachementBase(*this);
    FPersonnalisation->SurOuvertureBase(*this);
    Notifier(TypeEvenementNetBase::evt_GestionProxiesSurOuvertureBase);
  }
}

IPtr<IResultat> TNetBase::InitialiserInfosUtilisateur() {
  Notifier(TypeEvenementNetBase::evt_InitialisationParametresUtilisateurs);
  return InitialiserInfosUtilisateurSpecifique();
}

// Reads the contents from ASource, merging errors that do not stop the read into AResultat. Must
// run on the owning thread. Three exception types leave unchanged because callers act on their
// type; other library exceptions leave as EExceptionAbandonLecture carrying everything accumulated
// so far. ARenouvellement goes straight to Lire: 0 for a stream, 1 or 2 for files.
void TNetBase::LireDonnees(IPtr<IResultat>& AResultat, uint8_t ARenouvellement,
                           std::unique_ptr<TFichierReseau> ASource, IProgression* AProgression) {
  assert(SurThreadProprietaire());
  try {
    if (FChiffreur && FChiffreur->SecretChange() && FSession) FSession->Demarrer();
    Notifier(TypeEvenementNetBase::evt_AvantLectureDonnees);
    if (AProgression) AProgression->SetValeur(0);
    AccumulerErreur(AvantLectureDonnees().get(), AResultat, kTitreLectureBase);

    // Leaving state 0 and unregistering the read's helper happen on every path, so that a
    // failed read leaves the base able to read again.
    if (FBaseXi)
      FBaseXi->EnregistrerObjet(TGestionArticlesInitiauxEtCommandes::Classe(),
                                new TGestionArticlesInitiauxEtCommandes(*FBaseXi), true);
    // Declared before the notification batch, so it is destroyed after it: the batch closes while
    // the helper is still registered. The tables drop their converters before FConvertisseurs is
    // released, so that none still refers to them.
    struct TNettoyage {
      TNetBase& Base;
      ~TNettoyage() {
        Base.SortirEtat(kEtatNetBaseLectureDonnees);
        for (const IPtr<TNetXi>& table : Base.FTables) table->SetConvertisseurs(nullptr);
        Base.FConvertisseurs.reset();
        Base.FTablesLues.clear();
        if (Base.FBaseXi)
          Base.FBaseXi->DeEnregistrerObjet(TGestionArticlesInitiauxEtCommandes::Classe(), true);
      }
    } nettoyage{*this};
    // The loaded state is given up before reading and regained only as the last step of the try
    // block, so a read that throws leaves the base marked as not loaded.
    SortirEtat(kEtatNetBaseChargee);
    TLotNotificationsXi lot(FBaseXi);
    EntrerEtat(kEtatNetBaseLectureDonnees);

    FTablesLues.clear();
    {
      // The source takes the locked file's place in FFichier for the duration of Lire. The struct
      // below swaps it back even when Lire throws; garde is declared first because that destructor
      // still uses it.
      std::unique_ptr<TFichierReseau> garde = FFichier->EchangerFichierReseau(std::move(ASource));
      struct TRestitution {
        TFichierNetBase& Fichier;
        std::unique_ptr<TFichierReseau>& Garde;
        ~TRestitution() { Fichier.EchangerFichierReseau(std::move(Garde)); }
      } restitution{*FFichier, garde};
      try {
        AccumulerErreur(FFichier->Lire(ARenouvellement).get(), AResultat, kTitreLectureBase);
      } catch (EExceptionFormatFichierInconnu& AErreur) {
        throw EExceptionAbandonLecture(TypeCauseAbandonLecture::ErreurInconnue,
                                       AErreur.GetResultat());
      } catch (EExceptionLectureFichier& AErreur) {
        throw EExceptionAbandonLecture(TypeCauseAbandonLecture::ErreurInconnue,
                                       AErreur.GetResultat());
      }
    }
    if (AProgression) AProgression->Avancer(1);

    if (FBaseXi) {
      // Tables not recorded as read get their initial articles here. If the base has three tables
      // and the read recorded two, only the third is filled; creating articles for the other two
      // would add to what the file supplied.
      for (int32_t i = 0; i < FBaseXi->NombreTables(); ++i)
        if (TXiClientServeur_* table = FBaseXi->Tables(i); !FTablesLues.contains(table))
          FBaseXi->CreerArticlesInitiaux(&table->ClasseType(), LectureAvecCorrection());
      FBaseXi->RestreindreReferencements();
    }
    // Runs once the missing tables are filled, so the converters' final step sees the initial
    // articles too.
    if (FConvertisseurs) {
      if (AProgression) AProgression->SetValeur(0);
      IPtr<IResultat> post;
      FConvertisseurs->TraiterPostLecture(post);
      AccumulerErreur(post.get(), AResultat, kTitreLectureBase);
    }

    // Left here rather than by the cleanup struct, because the notifications, checks and hooks
    // below must run outside the reading state.
    SortirEtat(kEtatNetBaseLectureDonnees);
    if (FChiffreur) FChiffreur->OublierChiffreursLecture();
    if (LectureReplique() && FPersonnalisation && !EstDansEtat(kEtatNetBaseCorrectionSecondePasse))
      FPersonnalisation->SurFinLectureReplique(*this);
    if (FCommandes && FBaseXi) FCommandes->DeverrouillerMAJ(GestionnaireCommandes());

    Notifier(TypeEvenementNetBase::evt_FinLectureDonnees);
    if (AProgression) AProgression->SetValeur(0);
    AccumulerErreur(ControlerApresLecture(5).get(), AResultat, kTitreLectureBase);
    if (FBaseXi) FBaseXi->ApresLecture();
    AccumulerErreur(ApresLectureDonnees(AProgression).get(), AResultat, kTitreLectureBase);

    // Marked as loaded only after the checks and hooks have passed; an exception from any of them
    // skips both lines.
    if (FBaseXi) FBaseXi->SetEtatChargement(1);
    EntrerEtat(kEtatNetBaseChargee);
  } catch (const EExceptionLectureConflitCommandeCreationArticleInitial&) {
    // LireBaseDepuisFichiers recognises this type and starts the correction, so it must not be
    // wrapped.
    throw;
  } catch (const EExceptionAbandonUtilisateur&) {
    throw;
  } catch (const EExceptionLectureCommandesSurConversion&) {
    // Also recognised by type in LireBaseDepuisFichiers, where it ends the opening instead of
    // starting a correction.
    throw;
  } catch (EExceptionAbandonLecture& AErreur) {
    // The cause is kept, while the result is replaced by the accumulated one, so errors met before
    // the abandonment reach the caller with it.
    AccumulerErreur(AErreur.GetResultat().get(), AResultat, kTitreLectureBase);
    throw EExceptionAbandonLecture(AErreur.Cause(), AResultat);
  } catch (EExceptionNet& AErreur) {
    AccumulerErreur(AErreur.GetResultat().get(), AResultat, kTitreLectureBase);
    throw EExceptionAbandonLecture(TypeCauseAbandonLecture::ErreurInconnue, AResultat);
  } catch (const Exception& AErreur) {
    // A plain exception has only a text, so it is turned into a result before being merged with
    // the others.
    AccumulerErreur(CreerErreur(AErreur.Message()).get(), AResultat, kTitreLectureBase);
    throw EExceptionAbandonLecture(TypeCauseAbandonLecture::ErreurInconnue, AResultat);
  }
  // Sent outside the try block: by now the cleanup has run and the batch is closed, and a failed
  // read never gets here.
  Notifier(TypeEvenementNetBase::evt_ChargementBaseChange);
}

// The program's version is assigned only after a successful read. If LireDonnees throws, the base
// keeps the version found in the file.
void TNetBase::LireEtMettreAJourVersion(IPtr<IResultat>& AResultat, uint8_t ARenouvellement,
                                        std::unique_ptr<TFichierReseau> ASource,
                                        IProgression* AProgression) {
  LireDonnees(AResultat, ARenouvellement, std::move(ASource), AProgression);
  AffecterVersion(VersionProgramme(), false);
}

// The conversion title appears when the file is older than the program or when conversion is
// forced, but only if FInformationApplication can supply the names; otherwise the plain reading
// title is used. The maximum is one more than the number of tables, so 12 tables give 13.
void TNetBase::AfficherProgressionLecture(IProgression* AProgression) {
  if (!AProgression) return;
  const bool conversion =
      TypeVersion::Comparer(TypeVersion(FVersionOuverture, 2, true),
                            TypeVersion(VersionProgramme(), 2, true)) < 0 ||
      EstDansEtat(kEtatNetBaseConversionForcee);
  if (conversion && FInformationApplication)
    AProgression->SetChangeTitre(Format(
        u"Conversion de la base de %s en %s",
        {FInformationApplication->NomProduitEtVersion(
             FVersionOuverture, 4, 2, FProduit,
             static_cast<TypeGenreApplicationVesk>(kGenreApplicationIndefini)),
         FInformationApplication->NomEtVersion(4, 0)}));
  else
    AProgression->SetChangeTitre(Format(u"Lecture de la base %s", {FNom}));
  AProgression->SetValeur(0);
  AProgression->SetValeurMax(static_cast<int32_t>(FTables.size()) + 1);
  AProgression->Afficher();
}

// Examines the file, opens it, prepares the base and reads it. Each outcome is recorded in lu,
// correction, compactage or erreur, and the cleanup after the try block is shared. Success returns
// the result, an error is rethrown, compactage becomes an abandoned read, and correction reads the
// whole base again.
IPtr<IResultat> TNetBase::LireBaseDepuisFichiers(
    const String& ANom, std::vector<TypeModeOuvertureFichier> AModes, IProgression* AProgression,
    const TypeUtilisateurNetBase& AUtilisateur, bool ARenouveler,
    IGestionResultatVerrouillageFichier* AGestionVerrouillage,
    IVerificationRecuperationBackup* ARecuperation) {
  IPtr<IResultat> resultat;
  SetIdentifiant(String());
  FModeOuverture = TypeModeOuvertureFichier::GOF_Aucun;
  if (!FFichier) throw EExceptionNet(CreerErreur(u"Fichier invalide"));
  // Kept so that a file refused by the examination does not leave its name on the base's file
  // object.
  const String ancien = FFichier->GetNomFichier();
  FFichier->SetNomFichier(ANom, true);
  try {
    ExaminerFichier(ARenouveler);
  } catch (...) {
    FFichier->SetNomFichier(ancien, true);
    throw;
  }
  AffecterNom(ANom);
  const std::vector<TypeModeOuvertureFichier> modes = ModesOuverture(std::move(AModes));

  bool lu = false;
  bool correction = false;
  bool compactage = false;
  // Holds the exception while the file and base are closed; it is rethrown only afterwards.
  std::exception_ptr erreur;
  try {
    OuvrirFichiers(modes, AGestionVerrouillage, ARecuperation);
    PreparerContenu();
    AvantLectureFichiers();
    AfficherProgressionLecture(AProgression);
    try {
      TEtatNetBaseTemporaire fichiers(*this, kEtatNetBaseLectureFichiers);
      IPtr<IResultat> lecture;
      try {
        LireEtMettreAJourVersion(lecture, ARenouveler ? 2 : 1, CopieFichierVerrouille(),
                                 AProgression);
      } catch (EExceptionLectureFichier& AErreur) {
        // The file was not locked in any mode: the read fails as any failed read does.
        AccumulerErreur(AErreur.GetResultat().get(), lecture, kTitreLectureBase);
        throw EExceptionAbandonLecture(TypeCauseAbandonLecture::ErreurInconnue, lecture);
      }
      AccumulerErreur(lecture.get(), resultat, kTitreLectureFichiers);
      // The user information must be initialised before the user's own customisations are loaded
      // just below.
      AccumulerErreur(InitialiserInfosUtilisateur().get(), resultat, kTitreLectureFichiers);
      if (AParametresUtilisateurs(true))
        ChargerPersonnalisationsUtilisateur(AUtilisateur, AProgression);
      MasquerProgression(AProgression);
    } catch (const EExceptionLectureConflitCommandeCreationArticleInitial&) {
      // Only noted here: the correction opens the same file again, so it has to wait until this
      // opening has been closed.
      correction = true;
    } catch (const EExceptionLectureCommandesSurConversion&) {
      compactage = true;
    }
    if (!correction && !compactage) {
      try {
        VerifierVersionApresLecture(FVersion, AProgression);
        SurChargement();
        Notifier(TypeEvenementNetBase::evt_FinLectureBase);
        // Set last, so an exception from the version check, SurChargement or a listener still
        // takes the failure path.
        lu = true;
      } catch (EExceptionAbandonLecture& AErreur) {
        AccumulerErreur(AErreur.GetResultat().get(), resultat, kTitreLectureBase);
        throw EExceptionAbandonLecture(AErreur.Cause(), resultat);
      }
    }
  } catch (...) {
    erreur = std::current_exception();
  }
  // Forced conversion lasts for one read, whatever its outcome; a correction started below runs
  // without it.
  SortirEtat(kEtatNetBaseConversionForcee);
  MasquerProgression(AProgression);
  if (lu) return resultat;

  FFichier->Fermer();
  FModeOuverture = TypeModeOuvertureFichier::GOF_Aucun;
  FermerBase(true);
  ApresEchecOuverture();
  if (erreur) std::rethrow_exception(erreur);
  // This exception usually arrives before the read's errors are merged, so resultat may still be
  // null; an error is then created so that the exception carries a result.
  if (compactage)
    throw EExceptionAbandonLecture(TypeCauseAbandonLecture::ErreurInconnue,
                                   resultat ? resultat
                                            : CreerErreur(kTitreLectureBase));
  LireBaseAvecCorrection(ANom, modes, AProgression, AUtilisateur, ARenouveler,
                         AGestionVerrouillage, ARecuperation);
  return resultat;
}

// Works in two passes: the file is read under the correction states, the corrected base is written
// to a memory image, and that image is read back as the final contents. The result returned is
// that of the file pass.
IPtr<IResultat> TNetBase::LireBaseAvecCorrection(
    const String& ANom, const std::vector<TypeModeOuvertureFichier>& AModes,
    IProgression* AProgression, const TypeUtilisateurNetBase& AUtilisateur, bool ARenouveler,
    IGestionResultatVerrouillageFichier* AGestionVerrouillage,
    IVerificationRecuperationBackup* ARecuperation) {
  if (AProgression) {
    AProgression->SetChangeTitre(u"Chargement base en cours ...");
    AProgression->SetTexteInfo(u"Détection problèmes. Correction en cours ...");
  }
  IPtr<IResultat> resultat;
  {
    // These states end with the block, so the write that follows runs without them.
    TEtatNetBaseTemporaire e17(*this, kEtatNetBaseCorrection1);
    TEtatNetBaseTemporaire e19(*this, kEtatNetBaseCorrection3);
    TEtatNetBaseTemporaire e21(*this, kEtatNetBaseCorrection5);
    resultat = LireBaseDepuisFichiers(ANom, AModes, AProgression, AUtilisateur, ARenouveler,
                                      AGestionVerrouillage, ARecuperation);
  }
  if (AProgression) {
    AProgression->SetChangeTitre(u"Ecriture base en cours ...");
    AProgression->Afficher();
  }
  TFichierReseau image(TFluxFormateur(std::make_unique<TFluxMemoire>()));
  Ecrire(&image, kEcritureVersFlux, 0, TDateTime{}, AProgression);
  // Writing leaves the stream positioned after the data; without the rewind the second pass would
  // start at the end of the image.
  image.Flux().SetPosition(0);
  if (AProgression) {
    AProgression->SetValeur(0);
    AProgression->SetChangeTitre(u"Chargement base en cours ...");
  }
  {
    TEtatNetBaseTemporaire e18(*this, kEtatNetBaseCorrection2);
    // During this pass LireDonnees does not call SurFinLectureReplique.
    TEtatNetBaseTemporaire e9(*this, kEtatNetBaseCorrectionSecondePasse);
    TEtatNetBaseTemporaire e20(*this, kEtatNetBaseCorrection4);
    // No settings formatter is passed, so this pass loads no user customisations; they are loaded
    // separately below, on the final contents.
    LireBaseDepuisStream(image.Formateur(), nullptr, AProgression, 0, nullptr, nullptr);
  }
  if (AParametresUtilisateurs(true)) ChargerPersonnalisationsUtilisateur(AUtilisateur, AProgression);
  return resultat;
}

// Consumes its input in a fixed order: the base contents, then whatever AReceveur takes from
// ASource, then the user settings from AParametres if given. An exception while reading the base
// skips the rest.
IPtr<IResultat> TNetBase::LireBaseDepuisStream(IBinaryFormatter& ASource,
                                               IBinaryFormatter* AParametres,
                                               IProgression* AProgression, uint32_t AFlags,
                                               const TypeReceveurFluxNetBase& AReceveur,
                                               IPtr<IInterface> AFournisseurArticlesInitiaux) {
  IPtr<IResultat> resultat;
  TEtatNetBaseTemporaire flux(*this, kEtatNetBaseLectureFlux);
  TEtatNetBaseTemporaire complete(*this, kEtatNetBaseLectureFluxComplete,
                           !(AFlags & kLectureFluxReplique));
  // Withdraws the provider of initial articles on every exit, including exceptions, so it serves
  // this read only.
  struct TFournisseur {
    TBaseXi* Base;
    ~TFournisseur() {
      if (Base) Base->SetFournisseurArticlesInitiaux(nullptr);
    }
  } fournisseur{FBaseXi};
  if (FBaseXi) FBaseXi->SetFournisseurArticlesInitiaux(std::move(AFournisseurArticlesInitiaux));

  std::unique_ptr<TFichierReseau> source;
  // With the agglomerated flag, the contents are first extracted into memory and rewound;
  // otherwise the read works directly on ASource's own stream.
  if (AFlags & kLectureFluxAgglomere) {
    auto memoire = std::make_unique<TFluxMemoire>();
    ASource.LireContenuFlux(*memoire);
    memoire->SetPosition(0);
    source = std::make_unique<TFichierReseau>(TFluxFormateur(std::move(memoire)));
  } else {
    source = std::make_unique<TFichierReseau>(TFluxFormateur(ASource.GetFlux()));
  }
  IPtr<IResultat> lecture;
  LireEtMettreAJourVersion(lecture, 0, std::move(source), AProgression);
  AccumulerErreur(lecture.get(), resultat, kTitreLectureStream);
  if (AReceveur) AReceveur(ASource);
  if (AParametres) {
    AccumulerErreur(InitialiserInfosUtilisateur().get(), resultat, kTitreInfosUtilisateur);
    LirePersonnalisationsUtilisateur(*AParametres, AProgression);
  }
  SurChargement();
  Notifier(TypeEvenementNetBase::evt_FinLectureBase);
  return resultat;
}
