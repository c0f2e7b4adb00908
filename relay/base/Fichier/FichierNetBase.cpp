/*
 * Manages the file of a database: naming, opening, copying, archiving, reading and writing it. A
 * read loads the content into memory, lets the stream decide the formatter, then takes the header,
 * the data and the commands in that order, running each command on its target as it comes. A full
 * write builds the content in memory before replacing the file, while EcrireCommandes adds a batch
 * at its end. FFichier is the open file or null, and FMode remembers how it was last opened so
 * that it can be reopened. Errors returned as results are gathered under headings; exceptions stop
 * the operation.
 */
#include "relay/base/Fichier/FichierNetBase.h"

#include <sys/stat.h>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "relay/base/Erreurs/AccumulationErreurs.h"
#include "relay/base/Fichier/CommandeModification.h"
#include "relay/base/Fichier/NetDonnee.h"

namespace {

// The extension of a name: from the last "." of its last part, the dot included.
size_t DebutExtension(const String& ANom) {
  // A dot before the last slash belongs to a folder: "/a.b/base" has no extension and gives its
  // length, 9, while "/a/base.x" gives 7. The result can be passed to substr in both cases.
  const size_t point = ANom.rfind(u'.');
  const size_t barre = ANom.rfind(u'/');
  if (point == String::npos || (barre != String::npos && point < barre)) return ANom.size();
  return point;
}

// The read's own failures, which its callers tell apart, pass through as they are.
template <class E>
bool Relancer(const Exception& AErreur) {
  // Returns false when the error is not an E, so that calls can be chained with || until one
  // matches and rethrows.
  if (dynamic_cast<const E*>(&AErreur)) AErreur.Relancer();
  return false;
}

}  // namespace

TFichierNetBase::TFichierNetBase(IInfosNetBase& AProprietaire,
                                 const TListeNetFormatterClass& AFormats,
                                 IPtr<IContexteSerialisation> AContexte, String AExtension)
    : FProprietaire(AProprietaire),
      FFormats(AFormats),
      FContexte(std::move(AContexte)),
      FExtension(std::move(AExtension)) {}

TFichierNetBase::~TFichierNetBase() = default;

void TFichierNetBase::SetExtension(const String& AExtension) {
  FExtension = AExtension;
  if (!FNomFichier.empty())
    FNomFichier = FNomFichier.substr(0, DebutExtension(FNomFichier)) + FExtension;
}

IPtr<IResultat> TFichierNetBase::SetNomFichier(const String& ANom, bool AAdopterExtension) {
  if (ANom.empty()) return nullptr;
  // With FExtension ".net", "/d/base.tmp" becomes "/d/base.net"; when the extension is adopted,
  // FExtension becomes ".tmp" and the name stays as given. A name without an extension receives
  // the current one in both cases.
  const size_t debut = DebutExtension(ANom);
  if (AAdopterExtension && debut < ANom.size()) FExtension = ANom.substr(debut);
  FNomFichier = ANom.substr(0, debut) + FExtension;
  return nullptr;
}

void TFichierNetBase::SetEnvoiPartiel(bool AEnvoiPartiel) {
  // The early return spares the walk over the data items when nothing changes. An item added later
  // is not told of the state here.
  if (AEnvoiPartiel == FEnvoiPartiel) return;
  FEnvoiPartiel = AEnvoiPartiel;
  for (int32_t i = 0; i < FProprietaire.NombreNetDonnees(); ++i)
    if (auto* donnee = dynamic_cast<TCustomNetDonnee*>(FProprietaire.GetNetDonnee(i).get()))
      donnee->SetEnvoiPartiel(AEnvoiPartiel);
}

bool TFichierNetBase::FichierOuvertValide() { return FFichier && FFichier->Valide(); }

bool TFichierNetBase::FichierExiste() const {
  return !FNomFichier.empty() && ::FichierExiste(FNomFichier);
}

bool TFichierNetBase::SupprimerFichier() { return DetruireFichier(FNomFichier) == 0; }

void TFichierNetBase::SetFichierReseau(std::unique_ptr<TFichierReseau> AFichier) {
  FFichier = std::move(AFichier);
}

IPtr<IResultat> TFichierNetBase::ViderFichierCible(const String& AAutre) {
  if (!::FichierExiste(AAutre)) return nullptr;
  try {
    // The unnamed object is destroyed at the end of the statement, so the target is held open only
    // for this call. A target that does not exist needs no emptying and counts as success.
    TFichierReseau(AAutre, TypeModeOuvertureFichier::GOF_LectureEcriture, false, true, false);
    return nullptr;
  } catch (const Exception&) {
    return CreerErreur(Format(kMessageCopieFichier, {FNomFichier, AAutre}));
  }
}

IPtr<IResultat> TFichierNetBase::CopierVers(const String& ACible, bool ACopieSysteme) {
  try {
    // An open file is the source even without ACopieSysteme, which matters only for opening the
    // file by name. Exceptions are dropped on purpose: every path that does not return null ends
    // in the one copy error below.
    if (FFichier) {
      TFichierReseau(ACible, TypeModeOuvertureFichier::GOF_LectureEcriture, *FFichier);
      return nullptr;
    }
    if (ACopieSysteme && FichierExiste()) {
      TFichierReseau source(FNomFichier, TypeModeOuvertureFichier::GOF_LectureSeule, false, false,
                            false);
      TFichierReseau(ACible, TypeModeOuvertureFichier::GOF_LectureEcriture, source);
      return nullptr;
    }
  } catch (const Exception&) {
  }
  return CreerErreur(Format(kMessageCopieFichier, {FNomFichier, ACible}));
}

void TFichierNetBase::CopierDansFlux(IBinaryFormatter& AReceveur, bool ABloc) {
  // Declared outside the if so that a file opened just for this copy lives until the end of the
  // method; fichier borrows from it or from FFichier.
  std::unique_ptr<TFichierReseau> temporaire;
  TFichierReseau* fichier = FFichier.get();
  if (!fichier) {
    temporaire = std::make_unique<TFichierReseau>(
        FNomFichier, TypeModeOuvertureFichier::GOF_LectureSeule, false, false, true);
    fichier = temporaire.get();
  }
  if (ABloc) {
    AReceveur.EcrireContenuFlux(fichier->Flux());
    return;
  }
  const TBytes contenu = fichier->Contenu();
  AReceveur.EcrireTampon(contenu.data(), contenu.size());
}

bool TFichierNetBase::Archiver(IEcrivainArchiveNetBase& AEcrivain,
                               ITransformateurArchiveNetBase* ATransformateur, uint8_t AMode,
                               TDateTime ADateLimite, const String& ADossierBase) {
  if (!FFichier || !FichierExiste()) return false;
  TypeInfosArchive infos;
  infos.Nom = FNomFichier;
  // Makes the name relative to the base folder: with "/srv/base", "/srv/base/a/b.x" becomes
  // "a/b.x" (9 characters and the slash are cut). The slash in the test keeps "/srv/base2/x" from
  // matching.
  if (!ADossierBase.empty() && FNomFichier.starts_with(ADossierBase + u"/"))
    infos.Nom = FNomFichier.substr(ADossierBase.size() + 1);
  if (ATransformateur &&
      (ATransformateur->TransformationDemandee(AMode) || ADateLimite.Valeur != 0)) {
    // The transformed content goes to memory first because its size must be in infos before the
    // entry is added. Both streams are rewound before they are read, since each is left where its
    // last use ended.
    TFluxMemoire memoire;
    FFichier->Flux().SetPosition(0);
    ATransformateur->Transformer(FFichier->Flux(), memoire, AMode, ADateLimite);
    infos.Taille = memoire.Taille();
    memoire.SetPosition(0);
    AEcrivain.AjouterFichier(FNomFichier, memoire, infos);
  } else if (FFichier->EstFichier()) {
    struct stat etat {};
    if (stat(EnUtf8(FNomFichier).c_str(), &etat) == 0) {
      infos.Taille = static_cast<uint64_t>(etat.st_size);
      // Seconds and nanoseconds become milliseconds, rounded down: 2 s and 345678901 ns give 2345,
      // to which the constant adds the shift from the 1970 origin. If stat fails, the file is
      // still added, with size and date left at their defaults.
      infos.ModificationUTCMs =
          int64_t(etat.st_mtim.tv_sec) * 1000 + etat.st_mtim.tv_nsec / 1000000 + kEcartMs1601A1970;
    }
    FFichier->Flux().SetPosition(0);
    AEcrivain.AjouterFichier(FNomFichier, FFichier->Flux(), infos);
  }
  return true;
}

IPtr<IResultat> TFichierNetBase::Creer(TypeModeOuvertureFichier AMode) {
  // The old file is released before the new one is built on the same name. Unlike Ouvrir, a
  // failure here leaves as an exception; FFichier is then null and FMode unchanged.
  Fermer();
  FFichier = std::make_unique<TFichierReseau>(FNomFichier, AMode, true, true, false);
  FMode = AMode;
  return nullptr;
}

IPtr<IResultat> TFichierNetBase::Ouvrir(TypeModeOuvertureFichier AMode, bool AReessayer) {
  // A file already open is kept as it is, and AMode is ignored.
  if (FFichier) return nullptr;
  if (!FichierExiste()) return CreerErreur(Format(kMessageFichierInexistant, {FNomFichier}));
  try {
    FFichier = std::make_unique<TFichierReseau>(FNomFichier, AMode, false, false, AReessayer);
    FMode = AMode;
    return nullptr;
  } catch (const Exception&) {
    return CreerErreur(Format(kMessageOuvertureFichier, {FNomFichier}));
  }
}

void TFichierNetBase::Fermer() { FFichier.reset(); }

void TFichierNetBase::ViderTampons() {
  // Cleared before the synchronisation, so it is false even when that fails and throws. Ecrire can
  // answer this exception type with a second try.
  FCommandesEcrites = false;
  if (FFichier && FFichier->Synchroniser() != 0)
    throw EExceptionEcritureFichierPhysique(CreerErreur(kMessageErreurFlush));
}

uint64_t TFichierNetBase::GetTaille() { return FFichier ? FFichier->Flux().Taille() : 0; }

void TFichierNetBase::VerifierOuverture(bool AReouvrir) {
  if (FichierOuvertValide()) return;
  if (!AReouvrir) throw EExceptionEcritureFichier(CreerErreur(kMessageFichierOuvertInvalide));
  // Needed because Ouvrir returns at once while FFichier is set, even if that file is no longer
  // valid. FMode holds the mode of the last successful Creer or Ouvrir.
  Fermer();
  if (IPtr<IResultat> erreur = Ouvrir(FMode, false)) {
    IPtr<IResultat> resultat;
    AccumulerErreur(erreur.get(), resultat, kMessageReouverture);
    throw EExceptionEcritureFichier(resultat);
  }
}

void TFichierNetBase::VerifierEcriture() {
  // Refuses a read-only file before anything is changed. Content that is not a file on disk has no
  // such check.
  if (FFichier && FFichier->EstFichier() && !ModeAvecEcriture(FFichier->Mode()))
    throw EExceptionEcritureFichier(CreerErreur(MessageErreurSysteme(CodesErreur::AccesRefuse)));
}

IPtr<IResultat> TFichierNetBase::EcrireCommandes(
    std::span<const TypeCommandeSerialisee> ACommandes) {
  if (!FFichier)
    throw EExceptionEcritureFichier(CreerErreur(
        Format(u"TNetFichier.EcrireCommandes : Erreur sur écriture commandes %s", {FNomFichier})));
  VerifierEcriture();
  try {
    // Joins the marked commands in their given order: of three with 10, 20 and 30 bytes, the
    // second unmarked, 40 bytes are written.
    TBytes contenu;
    for (const TypeCommandeSerialisee& commande : ACommandes)
      if (commande.Actions.Contient(TypeActionCommandeSerialisee::ACS_EcritureDansFichier))
        contenu.insert(contenu.end(), commande.Flux.begin(), commande.Flux.end());
    if (!contenu.empty() && !FFichier->EstFichier()) {
      TFlux& flux = FFichier->Flux();
      // The position may be anywhere after an earlier read, so it is moved to the end first;
      // otherwise the batch would overwrite existing content.
      flux.SetPosition(flux.Taille());
      if (flux.Ecrire(contenu.data(), contenu.size()) != contenu.size())
        throw EExceptionEcritureFichier(CreerErreur(kMessageTailleEcrite));
    } else if (!contenu.empty()) {
      // The file and the batch replace the file whole: an append is all or nothing.
      TBytes fichier = FFichier->Contenu();
      fichier.insert(fichier.end(), contenu.begin(), contenu.end());
      if (FFichier->Remplacer(fichier) != 0)
        throw EExceptionEcritureFichier(CreerErreur(kMessageTailleEcrite));
    }
    // Called after the append has succeeded, and also when no command was marked, with contenu
    // then empty.
    if (FObservateur) {
      try {
        FObservateur->SurCommandesAjoutees(contenu, *FFichier);
      } catch (const Exception&) {
        // An observer's failure is no failure of the append.
      }
    }
  } catch (const EExceptionNet&) {
    // Errors that already carry a result keep their type; the handler below wraps the others as
    // write errors.
    throw;
  } catch (const Exception& AErreur) {
    throw EExceptionEcritureFichier(CreerErreur(AErreur.Message()));
  }
  FCommandesEcrites = true;
  return nullptr;
}

IPtr<IResultat> TFichierNetBase::Lire(uint8_t AModeRenouvellement) {
  const String entete = Format(u"TNetFichier.Lire : Erreur de lecture %s", {FNomFichier});
  IPtr<IResultat> resultat;
  try {
    return LireContenu(AModeRenouvellement, entete);
  } catch (EExceptionNet& AErreur) {
    // These types must reach the caller unwrapped. Each call rethrows on a match or returns false,
    // so the return below is never taken; a new type that callers need to tell apart has to join
    // this chain.
    if (Relancer<EExceptionAbandonLecture>(AErreur) ||
        Relancer<EExceptionFormatFichierInconnu>(AErreur) ||
        Relancer<EExceptionLectureConflitCommandeCreationArticleInitial>(AErreur) ||
        Relancer<EExceptionLectureCommandesSurConversion>(AErreur) ||
        Relancer<EExceptionFichierManquant>(AErreur))
      return nullptr;
    AccumulerErreur(AErreur.GetResultat().get(), resultat, entete);
    throw EExceptionLectureFichier(resultat);
  } catch (const Exception& AErreur) {
    AccumulerErreur(CreerErreur(AErreur.Message()).get(), resultat, entete);
    throw EExceptionLectureFichier(resultat);
  }
}

IPtr<IResultat> TFichierNetBase::LireContenu(uint8_t AModeRenouvellement, const String& AEntete) {
  if (!FFichier) throw EExceptionLectureFichier(CreerErreur(kMessageFichierOuvertInvalide));
  // A file is read from memory: the formatter's many small reads would each be a system call.
  std::unique_ptr<TFluxMemoire> memoire;
  if (FFichier->EstFichier()) memoire = std::make_unique<TFluxMemoire>(FFichier->Contenu());
  TFlux& flux = memoire ? *memoire : FFichier->Flux();
  // The format is recognised from the start of the stream, and a stream used before may stand at
  // its end.
  flux.SetPosition(0);
  const TNetFormatterClass* classe = FFormats.ClassePourFlux(flux);
  if (!classe) throw EExceptionFormatFichierInconnu(CreerErreur(kMessageFormatInconnu));
  if (FProprietaire.EstDansEtat(kEtatNetBaseLectureFlux))
    FProprietaire.SetProduit(classe->ProduitFormat());

  TPossede<TNetFormatter> formateur = classe->Creer(flux, &FProprietaire, FFormats.GetSource());
  formateur->SetContexte(FContexte);
  formateur->SetNomFichier(FNomFichier);
  FProprietaire.TenirFormateurLecture(formateur.get());
  // Takes the formatter back from the owner on every way out, exceptions included. It is declared
  // after formateur and so destroyed before it, which keeps the owner from holding a pointer to a
  // dead formatter.
  struct TLiberation {
    IInfosNetBase& Proprietaire;
    ~TLiberation() { Proprietaire.TenirFormateurLecture(nullptr); }
  } liberation{FProprietaire};

  IPtr<IResultat> resultat;
  // An error returned for the header, or for one data item, is recorded and reading goes on. The
  // data errors are gathered apart so that they appear together under a single entry of the
  // result.
  AccumulerErreur(formateur->LireEntete(AModeRenouvellement).get(), resultat, AEntete);
  FProprietaire.FinLectureParametres();
  IPtr<IResultat> donnees;
  while (formateur->DonneeSuivante()) {
    IPtr<INetDonnee> donnee;
    AccumulerErreur(formateur->LireDonnee(donnee).get(), donnees, u"Erreur de lecture donnees");
  }
  AccumulerErreur(donnees.get(), resultat, AEntete);
  // Commands come last because they act on the data items read above.
  AccumulerErreur(LireCommandes(*formateur).get(), resultat, AEntete);
  return resultat;
}

IPtr<IResultat> TFichierNetBase::LireCommandes(TNetFormatter& AFormateur) {
  IPtr<IResultat> resultat;
  bool premiere = true;
  while (AFormateur.CommandeSuivante()) {
    // Checked only at the first command, so an older file without commands can be converted
    // freely, and the partial-file state is entered only when there is a command.
    if (premiere) {
      premiere = false;
      // Commands were written against the file's version: they cannot follow its conversion
      // unless the database says they may.
      if (TypeVersion(FProprietaire.GetVersion(), 2, true) <
              TypeVersion(FProprietaire.VersionProgramme(), 2, true) &&
          !FProprietaire.AccepteCommandesSurConversion())
        throw EExceptionLectureCommandesSurConversion(nullptr);
      FProprietaire.EntrerEtat(kEtatNetBaseFichierPartiel);
    }
    TObjetPossede objet;
    const String entete = Format(u"%s : Erreur de lecture", {FNomFichier});
    AccumulerErreur(AFormateur.LireCommandeSuivante(objet).get(), resultat, entete);
    // Runs the command before the next one is read, so later commands see its effect. An object
    // that is no command, or has no target, is skipped; its reading errors are already recorded.
    if (auto* commande = dynamic_cast<TCommandeModification*>(objet.get());
        commande && commande->GetCible())
      AccumulerErreur(commande->GetCible()->ExecuterCommande(commande->CommeInterface()).get(),
                      resultat, entete);
  }
  return resultat;
}

IPtr<IResultat> TFichierNetBase::Ecrire(TFichierReseau* ACible, uint8_t AMode,
                                        TDateTime ADateLimite, bool ABloc, bool ANotifierAvant,
                                        bool ANotifierApres, bool AReessayer) {
  const String entete = Format(u"TNetFichier.Ecrire : Erreur sur écriture %s", {FNomFichier});
  IPtr<IResultat> resultat;
  try {
    // A null ACible means the database's own file, which is checked, replaced, flushed and shown
    // to the observer. A given target only receives the content.
    if (!ACible) {
      VerifierOuverture(true);
      VerifierEcriture();
    }
    if (!ACible && FObservateur && ANotifierAvant)
      FObservateur->SurContenuFichier(FFichier->Flux());
    // The content is complete in memory before the file is touched, so a failure while formatting
    // leaves the old file as it was.
    TFluxMemoire memoire;
    resultat = EcrireContenu(memoire, AMode, ADateLimite, entete);
    if (!ACible) {
      if (FFichier->Remplacer(memoire.Octets()) != 0)
        throw EExceptionEcritureFichierPhysique(CreerErreur(kMessageTailleEcrite));
      if (FObservateur && ANotifierApres) FObservateur->SurContenuFichier(memoire);
      ViderTampons();
    } else if (ABloc) {
      ACible->Formateur().EcrireContenuFlux(memoire);
    } else if (ACible->Flux().Ecrire(memoire.Octets().data(), memoire.Octets().size()) !=
               memoire.Octets().size()) {
      throw EExceptionEcritureFichierPhysique(CreerErreur(kMessageTailleEcrite));
    }
    return resultat;
  } catch (EExceptionEcritureFichierPhysique& AErreur) {
    // Only a physical failure is tried again, once: the inner call passes false for AReessayer. It
    // repeats the whole write, observer calls included, with a new result. An exception from the
    // reopening leaves directly, as the handlers below do not cover this one.
    if (AReessayer) {
      VerifierOuverture(true);
      return Ecrire(ACible, AMode, ADateLimite, ABloc, ANotifierAvant, ANotifierApres, false);
    }
    AccumulerErreur(AErreur.GetResultat().get(), resultat, entete);
    throw EExceptionEcritureFichierPhysique(resultat);
  } catch (EExceptionNet& AErreur) {
    AccumulerErreur(AErreur.GetResultat().get(), resultat, entete);
    throw EExceptionEcritureFichier(resultat);
  } catch (const Exception& AErreur) {
    AccumulerErreur(CreerErreur(AErreur.Message()).get(), resultat, entete);
    throw EExceptionEcritureFichier(resultat);
  }
}

IPtr<IResultat> TFichierNetBase::EcrireContenu(TFluxMemoire& AMemoire, uint8_t AMode,
                                               TDateTime ADateLimite, const String& AEntete) {
  // Writing uses the single class from ClasseEcriture, whatever format the file was read in.
  TPossede<TNetFormatter> formateur =
      FFormats.ClasseEcriture().Creer(AMemoire, &FProprietaire, FFormats.GetSource());
  formateur->SetContexte(FContexte);
  IPtr<IResultat> resultat;
  AccumulerErreur(formateur->EcrireEntete(AMode, ADateLimite).get(), resultat, AEntete);
  IPtr<IResultat> donnees;
  // Data items are written in the owner's index order, and one item's error does not stop the
  // next. No commands are written here.
  for (int32_t i = 0; i < FProprietaire.NombreNetDonnees(); ++i)
    AccumulerErreur(formateur->EcrireDonnee(*FProprietaire.GetNetDonnee(i)).get(), donnees,
                    Format(u"%s : Erreur d'écriture", {FNomFichier}));
  AccumulerErreur(donnees.get(), resultat, AEntete);
  return resultat;
}
