/*
 * Writes and reads one in-memory table's block of the database file: a header, then one entry per
 * article. The header step must run before the data step, since it sets FNombreArticles, which the
 * data step checks when writing and loops on when reading. Each article is converted to or from a
 * file record kept by the base class. Trouble with a single article becomes an accumulated result,
 * while a block that can no longer be followed raises.
 */
#include "relay/base/NetXi.h"

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Serialisation/CustomFormateur.h"
#include "relay/base/AccumulationErreurs.h"
#include "relay/base/CommandeModification.h"
#include "relay/base/ExceptionsNet.h"
#include "relay/base/FormatFichierNet.h"

TNetXi::TNetXi(IInfosNetBase* ABase, TXiClientServeur_* ATable, String ANom,
               IPtr<ISerialisateurParametre> ASerialisateur, IPtr<IChiffreurBase> AChiffreur,
               bool AChiffree, TypeSensibiliteDonnees ASensibilite)
    : TCustomNetTable(ABase, std::move(ANom), std::move(ASerialisateur), std::move(AChiffreur),
                      AChiffree, ASensibilite),
      FTable(ATable) {}

IPtr<IResultat> TNetXi::EcrireEntete(IBinaryFormatter& AFormateur) {
  // Kept so that EcrireDonnees can check that it wrote as many entries as the header announces.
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
    // Unwritten articles count too: each leaves its marker, and the reader expects exactly N
    // entries.
    ++ecrits;
  }
  if (ecrits != FNombreArticles)
    throw EExceptionEcritureFichier(CreerErreur(u"Erreur nombre articles écrits"));
  return resultat;
}

IPtr<IResultat> TNetXi::EcrireArticle(IBinaryFormatter& AFormateur, uint32_t ANumero) {
  IPtr<IResultat> erreurConversion;
  try {
    const uint32_t ident = FTable->IdentParNumeroArticle(ANumero);
    if (TXiClientServeur_::EstIdentLocal(ident)) {
      AFormateur.EcrireEntier32(kMarqueArticleNonEcrit);
      return CreerErreur(u"Article local pour " + FTable->ClassName());
    }
    // Converted before any marker goes out, so a failure caught below leaves a lone "AnEc" rather
    // than a half-written entry. An error returned here does not stop the writing: the record
    // still follows and the error is reported.
    erreurConversion = MemoireVersFichier(FTable->ContenuNumero(ANumero), 1, ANumero);
  } catch (const EExceptionNet&) {
    throw;
  } catch (const Exception& e) {
    AFormateur.EcrireEntier32(kMarqueArticleNonEcrit);
    return CreerErreur(u"Exception = " + e.Message());
  }
  AFormateur.EcrireEntier32(kMarqueArticle);
  EcrireEnregistrementFichier(AFormateur);
  return erreurConversion;
}

IPtr<IResultat> TNetXi::LireEntete(IBinaryFormatter& AFormateur) {
  uint32_t entete[2];
  AFormateur.LireTampon(entete, sizeof entete);
  // With 100 bytes left, a count above 25 is refused before it can drive the reading loop.
  const auto nombre = static_cast<int32_t>(entete[1]);
  // Each entry takes at least its marker.
  if (nombre < 0 || static_cast<uint64_t>(nombre) > AFormateur.GetFlux().OctetsRestants() / 4)
    ErreurLectureFlux();
  if (FTable) {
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
    // Errors past the limit are dropped, but their entries are still read, which keeps the stream
    // aligned.
    const IPtr<IResultat> erreur = LireArticle(AFormateur);
    if (erreur && (!resultat || resultat->NombreSousResultats() < kNombreMaxErreursLecture))
      AccumulerErreur(erreur.get(), resultat, u"LireDonnee %s : Erreur chargement",
                      {GetNomDonnee()});
  }
  return resultat;
}

IPtr<IResultat> TNetXi::LireArticle(IBinaryFormatter& AFormateur) {
  const int32_t marque = AFormateur.LireEntier32();
  if (marque == kMarqueArticleNonEcrit) {
    // No record follows this marker, so only the state and an error tell that the file is
    // incomplete.
    if (Base()) Base()->EntrerEtat(kEtatNetBaseFichierPartiel);
    return CreerErreur(Format(u"%s - Article non écrit", {GetNomDonnee()}));
  }
  if (marque != kMarqueArticle)
    throw EExceptionLectureFichier(
        CreerErreur(Format(u"%s - Canary article non vérifié (décalage ?)", {GetNomDonnee()})));
  // Read even without a table, so that the stream stands at the next marker.
  LireEnregistrementFichier(AFormateur);
  if (!FTable) return nullptr;  // nothing to convert into: the entry is dropped
  void* contenu = FTable->AllouerBufferTmp(true);
  IPtr<IResultat> resultat;
  try {
    // Fields the conversion leaves alone keep these defaults.
    FTable->RemplirContenuParDefaut(contenu);
    resultat = FichierVersMemoire(contenu, 0);
    if (Supports<IAbandonLectureArticle>(IPtr<IInterface>(resultat))) {
      resultat = nullptr;
    } else if (resultat) {
      IPtr<IResultat> erreurs;
      AccumulerErreur(resultat.get(), erreurs, u"LireArticle %s : Erreur de convertion",
                      {GetNomDonnee()});
      // A conversion error does not reject the article: it is added with what was converted, and a
      // refusal joins the same result.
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
  if (ident == 0) return CreerErreur(Format(u"LireArticle %s : Ident = 0", {GetNomDonnee()}));
  // An Ident may exceed the header's value: with 5 there and an article of Ident 9, the last Ident
  // becomes 9, even if the add below is refused.
  if (FTable->DernierIdent() < ident) FTable->SetDernierIdent(ident);
  if (FTable->AjouterArticle(AContenu) == 0)
    return CreerErreur(Format(
        u"LireArticle %s : Erreur de création - %s",
        {GetNomDonnee(), FTable->HookRefus() ? FTable->HookRefus()->ClassName() : String(u"?")}));
  return nullptr;
}

IPtr<IResultat> TNetXi::ExecuterCommande(IInterface* ACommande) {
  if (auto* commande = dynamic_cast<TCommandeModificationArticle*>(ACommande))
    return commande->ExecuterSurTable(*this);
  return nullptr;
}
