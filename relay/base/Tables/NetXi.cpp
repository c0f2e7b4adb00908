/*
 * Moves articles between an in-memory table and its block of a database file, and applies live or
 * replayed changes to that table. In a block, the header call sets FNombreArticles and the data
 * call relies on it, so the header must come first in both directions. A live change goes through
 * a hook before it, the table itself, the recording, the notifier and a hook after it. A replayed
 * command changes the table directly, with neither recording nor notification, and its hooks run
 * only outside reading. Articles read or replayed are built in a temporary buffer of the table,
 * which is given back on success and on a throw.
 */
#include "relay/base/Tables/NetXi.h"

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Serialisation/CustomFormateur.h"
#include "relay/base/Erreurs/AccumulationErreurs.h"
#include "relay/base/Erreurs/ExceptionsNet.h"
#include "relay/base/Fichier/CommandeModification.h"
#include "relay/base/Fichier/Convertisseurs.h"
#include "relay/base/Fichier/FormatFichierNet.h"
#include "relay/base/Tables/ArticlesInitiaux.h"
#include "relay/base/Tables/BaseXi.h"
#include "relay/base/Tables/ResultatsTables.h"

namespace {

// Raises a table operation's refusal as its exception.
template <class TResultat>
void LeverRefus(INetDonnee* ATable, String ADetail = String()) {
  const auto refus = CreerReference<TResultat>(ATable);
  // Decided at compile time, so a result type without a detail can use the same template; ADetail
  // is then ignored.
  if constexpr (std::is_base_of_v<TResultatBaseInfosIndex, TResultat>)
    refus->SetDetail(std::move(ADetail));
  // Callers have no return after LeverRefus: they count on this call throwing.
  refus->CreerException()->Relancer();
}

// Hooks of a replay outside reading, whose failures do not stop it.
template <class F>
void SansExceptions(F&& AAppel) {
  try {
    AAppel();
  } catch (const std::exception&) {
  }
}

}  // namespace

IPtr<IResultat> TActionPostLectureArticle::DoExecuter(uint32_t ANumero) {
  if (!FActif) return nullptr;
  // Turning the exception into a result lets ExecuterActionsPostLecture go on with the next
  // action.
  try {
    return Executer(ANumero);
  } catch (const Exception& e) {
    return CreerErreur(u"Exception TActionPostLectureArticle.DoExecuter" + e.Message());
  }
}

TNetXi::TNetXi(IInfosNetBase* ABase, TXiClientServeur_* ATable, String ANom,
               IPtr<ISerialisateurParametre> ASerialisateur, IPtr<IChiffreurBase> AChiffreur,
               bool AChiffree, TypeSensibiliteDonnees ASensibilite, TBaseXi* ABaseXi,
               IPtr<INotificationModificationNetXi> ANotification)
    : TImplemente(ABase, std::move(ANom), std::move(ASerialisateur), std::move(AChiffreur),
                  AChiffree, ASensibilite),
      FTable(ATable),
      FBaseXi(ABaseXi),
      FNotification(std::move(ANotification)) {
  // Only the lowest option bit counts: options 2 give 2 & 1 = 0 and attach, options 3 give 1 and
  // do not. A null ABase attaches too.
  if (FTable && !(ABase && (ABase->GetOptions() & 1) != 0))
    FTable->SetPersistanceXi(ReferenceVers<IPersistanceXi>(this));
}

void TNetXi::DetacherPersistance() {
  // Another persistence may have taken the place since, and it must stay. Letting go may drop the
  // last reference to this object, so nothing is touched afterwards.
  if (FTable && FTable->GetPersistanceXi().get() == static_cast<IPersistanceXi*>(this))
    FTable->SetPersistanceXi(nullptr);
}

void TNetXi::AvantCreation(const void*, uint32_t) {}
void TNetXi::ApresCreation(uint32_t) {}
void TNetXi::AvantModification(uint32_t, const void*) {}
void TNetXi::ApresModification(uint32_t) {}
void TNetXi::AvantSuppression(std::span<const uint32_t>) {}
void TNetXi::ApresSuppression(std::span<const uint32_t>) {}
void TNetXi::NoterCreation(uint32_t) {}
void TNetXi::NoterModification(uint32_t) {}
void TNetXi::NoterSuppression(std::span<const uint32_t>) {}

// Without a database the answer is false, and a replay then runs the hooks as it does outside
// reading.
bool TNetXi::EnLecture() const { return Base() && Base()->EstDansEtat(kEtatNetBaseLectureDonnees); }

void TNetXi::Notifier() {
  if (FNotification) FNotification->SurModification(*this);
}

String TNetXi::DetailRefus() const {
  return FTable->HookRefus() ? FTable->HookRefus()->ClassName() : String();
}

uint32_t TNetXi::CreerArticle(void* AContenu) {
  // With a last Ident of 41 the article gets 42. The counter is moved only after the table has
  // accepted the article, so a refusal leaves it at 41. The Ident is put in the content first
  // because the hook and the table both read that content.
  const uint32_t ident = FTable->DernierIdent() + 1;
  FTable->SetIdentContenu(AContenu, ident);
  AvantCreation(AContenu, ident);
  const uint32_t numero = FTable->AjouterArticle(AContenu);
  if (numero == 0) LeverRefus<TResultatBaseCreationImpossible>(this, DetailRefus());
  FTable->SetDernierIdent(ident);
  NoterCreation(numero);
  Notifier();
  ApresCreation(numero);
  // Reads the article back so that the caller's buffer shows it as the table now holds it, after
  // the hook has run.
  FTable->LireArticle(numero, AContenu);
  return numero;
}

bool TNetXi::ModifierArticle(uint32_t ANumero, void* AContenu) {
  AvantModification(ANumero, AContenu);
  // A refusal leaves by exception, before anything is recorded or notified, so a return value of
  // true is the only one callers see.
  if (!FTable->ModifierArticleControle(ANumero, AContenu, omcVerifierReferences))
    LeverRefus<TResultatBaseModificationImpossible>(this, DetailRefus());
  NoterModification(ANumero);
  Notifier();
  ApresModification(ANumero);
  FTable->LireArticle(ANumero, AContenu);
  return true;
}

bool TNetXi::SupprimerArticles(std::span<const uint32_t> ANumeros) {
  // The deletion is noted and made even when the hook refuses; its exception follows.
  std::exception_ptr refusAvant;
  try {
    AvantSuppression(ANumeros);
  } catch (...) {
    refusAvant = std::current_exception();
  }
  // Noted before the removal, unlike a creation or a modification, while the articles can still be
  // looked up by number.
  NoterSuppression(ANumeros);
  // The qualified name calls TCustomXi's own deletion directly, so an override in the table's
  // class is not run.
  const bool supprimes = FTable->TCustomXi::SupprimerArticles(ANumeros);
  // The hook's exception takes precedence over the table's refusal; in both cases the notifier and
  // ApresSuppression are skipped.
  if (refusAvant) std::rethrow_exception(refusAvant);
  if (!supprimes) LeverRefus<TResultatBaseSuppressionImpossible>(this);
  Notifier();
  ApresSuppression(ANumeros);
  return true;
}

// Needs an in-memory table, since the value is converted with that table's cipher; the sensitive
// variant below has the same precondition.
TypeChaineChiffree TNetXi::LireChaineChiffree(const TypeNetChaineChiffree& AValeur) {
  return ConvertirChaineChiffreeNet(AValeur, *FTable->Chiffreur());
}

TypeChaineChiffreeSensible TNetXi::LireChaineChiffreeSensible(
    const TypeNetChaineChiffreeSensible& AValeur, bool ASourceSensible) {
  return ConvertirChaineChiffreeSensibleNet(AValeur, *FTable->Chiffreur(), ASourceSensible);
}

void TNetXi::ErreurConversionDeserialisation(IPtr<IResultat>& AResultat, const String& AMessage) {
  AccumulerErreur(CreerErreur(AMessage).get(), AResultat,
                  u"Erreur conversion désérialisation %s (%s)", {GetNomDonnee(), NomClasseXi()});
}

void TNetXi::ErreurConversionSerialisation(IPtr<IResultat>& AResultat, const String& AMessage) {
  AccumulerErreur(CreerErreur(AMessage).get(), AResultat, u"Erreur conversion sérialisation %s",
                  {GetNomDonnee()});
}

String TNetXi::MessageArticleInexistant() {
  return Format(u"Article inexistant %s (%s)", {GetNomDonnee(), NomClasseXi()});
}

uint32_t TNetXi::EnregistrementArticle(uint32_t ANumero, TConteneurParametre& AEnregistrement) {
  if (!FTable || ANumero == 0 || !FTable->ArticleExiste(ANumero)) return 0;
  // Converts into the caller's buffer, so the table's own file-record buffer keeps whatever it
  // holds.
  MemoireVersFichier(FTable->ContenuNumero(ANumero), 1, ANumero, AEnregistrement);
  return FTable->IdentParNumeroArticle(ANumero);
}

IPtr<IResultat> TNetXi::RejouerCommandeArticle(const void* AEnregistrement, int32_t AMode,
                                               uint32_t AIdent) {
  const bool lecture = EnLecture();
  const bool creation = AMode == 0;
  // Checked only while reading, and before the temporary buffer is taken, so the throw has nothing
  // to give back. A base without the notes object lets the creation through.
  if (lecture && creation && FBaseXi)
    if (const auto* notes =
            FBaseXi->ObjetsParClasse().Get<TGestionArticlesInitiauxEtCommandes>(true);
        notes && !notes->CommandeCreationAutorisee(FTable->ClasseTable()))
      throw EExceptionLectureConflitCommandeCreationArticleInitial(nullptr);
  uint32_t numero = 0;
  if (!creation) {
    // A command names its article by Ident; the number is looked up again because the table's
    // operations work on numbers.
    numero = FTable->NumeroArticleParIdent(AIdent);
    if (numero == 0) return nullptr;
  }
  void* contenu = FTable->AllouerBufferTmp(true);
  IPtr<IResultat> resultat;
  try {
    // A creation starts from the defaults and a modification from the current article, so fields
    // the conversion does not set keep a sensible value.
    if (creation)
      FTable->RemplirContenuParDefaut(contenu);
    else
      FTable->LireArticle(numero, contenu);
    const IPtr<IResultat> conversion = ConvertirFichierVersMemoire(AEnregistrement, contenu, AMode);
    if (!lecture) {
      // Outside reading, a creation that does not convert stops the replay altogether. In the
      // other cases the conversion's result is not reported and the content is applied as it
      // stands.
      if (creation && conversion)
        throw EExceptionArretClientNecessaire(CreerErreur(conversion->GetMessage()));
      SansExceptions([&] {
        if (creation)
          AvantCreation(contenu, FTable->IdentDeContenu(contenu));
        else
          AvantModification(numero, contenu);
      });
    }
    // Taken from the converted content: unlike CreerArticle, a replay allocates no Ident of its
    // own.
    const uint32_t ident = FTable->IdentDeContenu(contenu);
    // The table's refusal codes: 2 a creation refused, 4 an absent article, 5 a refused change.
    const auto erreurTable = [&](StringView AMessage, int32_t ACode) {
      return CreerErreur(Format(AMessage, {GetNomDonnee(), ACode}));
    };
    if (creation) {
      numero = FTable->AjouterArticle(contenu);
      if (numero == 0) {
        resultat = erreurTable(u"Impossible de créer un article (%s) - Erreur = %d", 2);
      } else {
        // The counter only goes up: from 50, a replayed Ident 42 leaves it at 50 and 57 moves it
        // to 57, so that CreerArticle next gives 58 and not an Ident already used.
        if (FTable->DernierIdent() < ident) FTable->SetDernierIdent(ident);
        // While reading, ApresConversionFichier takes the place of the creation hooks, and its
        // result is returned to the caller instead of being swallowed.
        if (lecture)
          resultat = ApresConversionFichier(AEnregistrement, numero, contenu);
        else
          SansExceptions([&] { ApresCreation(numero); });
      }
    } else {
      if (FTable->DernierIdent() < ident) FTable->SetDernierIdent(ident);
      if (!FTable->ModifierArticleControle(numero, contenu, omcVerifierReferences))
        resultat = erreurTable(u"Impossible de modifier un article (%s) - Erreur = %d",
                               FTable->ArticleExiste(numero) ? 5 : 4);
      else if (lecture)
        resultat = ApresConversionFichier(AEnregistrement, numero, contenu);
      else
        SansExceptions([&] { ApresModification(numero); });
    }
  } catch (...) {
    FTable->LibererBufferTmp(contenu, true);
    throw;
  }
  FTable->LibererBufferTmp(contenu, true);
  return resultat;
}

IPtr<IResultat> TNetXi::RejouerSuppressionArticles(std::span<const uint32_t> ANumeros) {
  const bool lecture = EnLecture();
  if (!lecture) SansExceptions([&] { AvantSuppression(ANumeros); });
  // One number gives the singular message, two or more the plural, both with code 3. A refusal
  // returns here, so ApresSuppression sees only deletions that were made.
  if (!FTable->TCustomXi::SupprimerArticles(ANumeros))
    return CreerErreur(Format(ANumeros.size() > 1
                                  ? u"Impossible de supprimer des articles (%s) - Erreur = %d"
                                  : u"Impossible de supprimer un article (%s) - Erreur = %d",
                              {GetNomDonnee(), 3}));
  if (!lecture) SansExceptions([&] { ApresSuppression(ANumeros); });
  return nullptr;
}

IPtr<IResultat> TNetXi::EcrireEntete(IBinaryFormatter& AFormateur) {
  // EcrireDonnees checks its entries against this count, so no article may be added or removed
  // between the two calls. Without a table the count is 0.
  FNombreArticles = NombreArticles();
  const uint32_t entete[2] = {FTable ? FTable->DernierIdent() : 0,
                              static_cast<uint32_t>(FNombreArticles)};
  AFormateur.EcrireTampon(entete, sizeof entete);
  return nullptr;
}

IPtr<IResultat> TNetXi::EcrireDonnees(IBinaryFormatter& AFormateur) {
  if (!FTable) return nullptr;
  IPtr<IResultat> resultat;
  int32_t ecrits = 0;
  for (const uint32_t numero : FTable->NumerosParIdent()) {
    AccumulerErreur(EcrireArticle(AFormateur, numero).get(), resultat,
                    u"Erreur écriture données de la table %s", {GetNomDonnee()});
    // Counts entries that were not written too, because each still puts a marker in the stream and
    // the reader expects one per announced article.
    ++ecrits;
  }
  // The header is already in the stream: with 10 announced and 9 walked, a reader would run into
  // what follows the block, so the whole write fails.
  if (ecrits != FNombreArticles)
    throw EExceptionEcritureFichier(CreerErreur(u"Erreur nombre articles écrits"));
  return resultat;
}

IPtr<IResultat> TNetXi::EcrireArticle(IBinaryFormatter& AFormateur, uint32_t ANumero) {
  IPtr<IResultat> erreurConversion;
  try {
    // No marker is written until the conversion is over, so an article that fails here leaves a
    // single "not written" marker instead of half an entry.
    const uint32_t ident = FTable->IdentParNumeroArticle(ANumero);
    if (TXiClientServeur_::EstIdentLocal(ident)) {
      AFormateur.EcrireEntier32(kMarqueArticleNonEcrit);
      return CreerErreur(u"Article local pour " + FTable->ClassName());
    }
    // A conversion error does not hold the record back: it is written all the same, and the error
    // is returned at the end.
    erreurConversion = MemoireVersFichier(FTable->ContenuNumero(ANumero), 1, ANumero);
  } catch (const EExceptionNet&) {
    // An EExceptionNet ends the writing of the block, whereas another Exception costs only this
    // article.
    throw;
  } catch (const Exception& e) {
    AFormateur.EcrireEntier32(kMarqueArticleNonEcrit);
    return CreerErreur(u"Exception = " + e.Message());
  }
  AFormateur.EcrireEntier32(kMarqueArticle);
  // Outside the try on purpose of order: the article marker is already in the stream, so a failure
  // now can no longer become a skipped entry and must propagate.
  EcrireEnregistrementFichier(AFormateur);
  return erreurConversion;
}

IPtr<IResultat> TNetXi::LireEntete(IBinaryFormatter& AFormateur) {
  uint32_t entete[2];
  AFormateur.LireTampon(entete, sizeof entete);
  // A stored count of 2^31 or more turns negative here and is refused below. With 40 bytes left,
  // 40 / 4 = 10 entries at most are accepted, which bounds the loop of LireDonnees by the data
  // present.
  const auto nombre = static_cast<int32_t>(entete[1]);
  // Each entry takes at least its marker.
  if (nombre < 0 || static_cast<uint64_t>(nombre) > AFormateur.GetFlux().OctetsRestants() / 4)
    ErreurLectureFlux();
  if (FTable) {
    // Entries may only be loaded into an empty table; a block without entries is accepted whatever
    // the table holds.
    if (nombre != 0 && FTable->NombreArticles() > 0)
      throw EExceptionLectureFichier(
          CreerErreur(Format(u"Lecture table contenant des articles %s", {GetNomDonnee()})));
    FTable->SetDernierIdent(entete[0]);
  }
  FNombreArticles = nombre;
  return nullptr;
}

IPtr<IResultat> TNetXi::LireDonnees(IBinaryFormatter& AFormateur) {
  IPtr<IResultat> resultat;
  for (int32_t position = 1; position <= FNombreArticles; ++position) {
    const IPtr<IResultat> erreur = LireArticle(AFormateur);
    // Only the keeping of errors is capped. The loop still reads each entry, since the formatter
    // has to reach the end of the block.
    if (erreur && (!resultat || resultat->NombreSousResultats() < kNombreMaxErreursLecture))
      AccumulerErreur(erreur.get(), resultat, u"LireDonnee %s : Erreur chargement",
                      {GetNomDonnee()});
  }
  return resultat;
}

IPtr<IResultat> TNetXi::ApresLecture(IBinaryFormatter& AFormateur) {
  IPtr<IResultat> resultat = TCustomNetTable::ApresLecture(AFormateur);
  if (!FTable) return resultat;
  if (FBaseXi)
    FBaseXi->CreerArticlesInitiaux(&FTable->ClasseTable(),
                                   Base() && Base()->LectureAvecCorrection());
  // Runs after the initial articles, so the converters' pass finds them in the table.
  if (FConvertisseurs) {
    IPtr<IResultat> erreurs;
    FConvertisseurs->TraiterPostTable(erreurs, FTable->ClasseTable());
    AccumulerErreur(erreurs.get(), resultat, u"Erreur convertisseurs PostTable %s",
                    {GetNomDonnee()});
  }
  return resultat;
}

IPtr<IResultat> TNetXi::LireArticle(IBinaryFormatter& AFormateur) {
  const int32_t marque = AFormateur.LireEntier32();
  // No record follows this marker, so the formatter already stands on the next entry. The database
  // is flagged as partial and reading goes on.
  if (marque == kMarqueArticleNonEcrit) {
    if (Base()) Base()->EntrerEtat(kEtatNetBaseFichierPartiel);
    return CreerErreur(Format(u"%s - Article non écrit", {GetNomDonnee()}));
  }
  // Any other value means the stream is out of step with the entries; there is no way to find the
  // next one, so the read stops.
  if (marque != kMarqueArticle)
    throw EExceptionLectureFichier(
        CreerErreur(Format(u"%s - Canary article non vérifié (décalage ?)", {GetNomDonnee()})));
  // Read even when there is no table, to move past the record.
  LireEnregistrementFichier(AFormateur);
  if (!FTable) return nullptr;  // nothing to convert into: the entry is dropped
  void* contenu = FTable->AllouerBufferTmp(true);
  IPtr<IResultat> resultat;
  try {
    FTable->RemplirContenuParDefaut(contenu);
    // Clears the activations left by the previous article, before the conversion switches on the
    // actions this one needs.
    for (const TPossede<TActionPostLectureArticle>& action : FActionsPostLecture) action->Init();
    resultat = FichierVersMemoire(contenu, 0);
    // Tested before the general error case, because an abandon is also a non-null result: here the
    // article is dropped and no error is reported.
    if (Supports<IAbandonLectureArticle>(IPtr<IInterface>(resultat))) {
      resultat = nullptr;
    } else if (resultat) {
      IPtr<IResultat> erreurs;
      AccumulerErreur(resultat.get(), erreurs, u"LireArticle %s : Erreur de convertion",
                      {GetNomDonnee()});
      // An article converted with errors is still added, and a problem while adding it joins the
      // conversion's errors under one heading.
      if (const IPtr<IResultat> ajout = AjouterArticleLu(contenu))
        erreurs->AjouterSousResultat(ajout.get());
      resultat = erreurs;
    } else {
      resultat = AjouterArticleLu(contenu);
    }
  } catch (...) {
    FTable->LibererBufferTmp(contenu, true);
    throw;
  }
  FTable->LibererBufferTmp(contenu, true);
  return resultat;
}

IPtr<IResultat> TNetXi::AjouterArticleLu(void* AContenu) {
  const uint32_t ident = FTable->IdentDeContenu(AContenu);
  // 0 stands for no article, so such a record is refused before it can touch the counter or the
  // table.
  if (ident == 0) return CreerErreur(Format(u"LireArticle %s : Ident = 0", {GetNomDonnee()}));
  if (FTable->DernierIdent() < ident) FTable->SetDernierIdent(ident);
  const uint32_t numero = FTable->AjouterArticle(AContenu);
  if (numero == 0)
    return CreerErreur(Format(
        u"LireArticle %s : Erreur de création - %s",
        {GetNomDonnee(), FTable->HookRefus() ? FTable->HookRefus()->ClassName() : String(u"?")}));
  return ExecuterActionsPostLecture(numero, AContenu);
}

IPtr<IResultat> TNetXi::ExecuterActionsPostLecture(uint32_t ANumero, void* AContenu) {
  IPtr<IResultat> erreurs;
  const auto ajouter = [&](const IPtr<IResultat>& AErreur) {
    AccumulerErreur(AErreur.get(), erreurs, u"LireArticle %s : Erreur de convertion",
                    {GetNomDonnee()});
  };
  // The shared buffer still holds this article's record, as nothing has been read since. Actions
  // come after this step, and each runs even if an earlier one reported an error.
  ajouter(ApresConversionFichier(EnregistrementFichier(), ANumero, AContenu));
  for (const TPossede<TActionPostLectureArticle>& action : FActionsPostLecture)
    ajouter(action->DoExecuter(ANumero));
  return erreurs;
}

IPtr<IResultat> TNetXi::ExecuterCommande(IInterface* ACommande) {
  // A null command fails the cast like one of another kind, and both give a null result rather
  // than an error.
  if (auto* commande = dynamic_cast<TCommandeModificationArticle*>(ACommande))
    return commande->ExecuterSurTable(*this);
  return nullptr;
}
