/*
 * Carries the creation, modification or deletion of table articles between replicas. An elementary
 * command holds one article's record, taken from the table when built locally, or kept as raw
 * bytes when read and decoded when Article() is first called. A deletion command holds article
 * numbers in memory but sends Idents, which each side translates through its own table. Both need
 * their target set before they touch the table. Replay goes through ExecuterSurTable, which hands
 * the decoded content to the table.
 */
#include "relay/base/Commandes/CommandesArticles.h"

#include "CommunProduits/Serialisation/CustomFormateur.h"
#include "CommunProduits/Serialisation/Descriptions/ConteneurParametre.h"
#include "CommunProduits/Serialisation/Json/RefJsonObject.h"
#include "relay/base/Commandes/CommandeNotification.h"
#include "relay/base/Commandes/CommandeParametres.h"
#include "relay/base/Tables/NetXi.h"

namespace {

// Commands are only ever stored in binary forms.
IBinaryFormatter& Binaire(IFormatter& AFormateur) {
  auto* binaire = dynamic_cast<IBinaryFormatter*>(&AFormateur);
  if (!binaire) throw EInvalidCast(u"Transtypage de classe invalide");
  return *binaire;
}

// A command with no target fails like one whose target is another kind of data item: dynamic_cast
// gives null in both cases.
TNetXi& TableDe(TCommandeModification& ACommande) {
  auto* table = dynamic_cast<TNetXi*>(ACommande.GetCible());
  if (!table) throw EInvalidCast(u"Transtypage de classe invalide");
  return *table;
}

}  // namespace

// The table makes the buffer and fills it, so the record has the table's own layout; the
// destructor must hand it back to that same table.
TArticleNetXiSerialise::TArticleNetXiSerialise(TNetXi& ATable, uint32_t ANumero)
    : FTable(ATable), FEnregistrement(ATable.CreerEnregistrement()) {
  FIdent = FTable.EnregistrementArticle(ANumero, *FEnregistrement);
}

TArticleNetXiSerialise::~TArticleNetXiSerialise() { FTable.LibererEnregistrement(FEnregistrement); }

const void* TArticleNetXiSerialise::Enregistrement() const {
  return FEnregistrement->AdresseValeur();
}

// The Ident crosses as a signed 32-bit value and Lire casts it back, so the upper half of the
// range survives: 0xFFFFFFFF is written as -1 and read as 0xFFFFFFFF.
void TArticleNetXiSerialise::Ecrire(IBinaryFormatter& AFormateur) {
  AFormateur.EcrireEntier32(static_cast<int32_t>(FIdent));
  FTable.EcrireEnregistrementFichier(AFormateur, *FEnregistrement);
}

void TArticleNetXiSerialise::Lire(IBinaryFormatter& AFormateur) {
  FIdent = static_cast<uint32_t>(AFormateur.LireEntier32());
  FTable.LireEnregistrementFichier(AFormateur, *FEnregistrement);
}

TCommandeModificationArticleElementaire::TCommandeModificationArticleElementaire(TNetXi& ATable,
                                                                                 int32_t AMode,
                                                                                 uint32_t ANumero)
    : TCommandeModificationArticle(TCreationVirtuelle{true}),
      FMode(AMode),
      FArticle(std::make_unique<TArticleNetXiSerialise>(ATable, ANumero)) {
  SetCible(&ATable);
}

IPtr<IMetaInfo> TCommandeModificationArticleElementaire::MetaInfoAlias() {
  return DeclarerAliasCommande(TGUID{"{51FE3DCF-49BA-482C-843B-55AB0950D83A}"}, u"MA");
}

// With neither an article nor kept bytes, gives a blank record with Ident 0. The decoded article
// is built in a local and moved to FArticle only once its reading has succeeded, so
// ArticleDecode() stays false if decoding throws.
TArticleNetXiSerialise& TCommandeModificationArticleElementaire::Article() {
  if (!FArticle) {
    auto article = std::make_unique<TArticleNetXiSerialise>(TableDe(*this), 0);
    if (FOctetsDifferes) {
      const auto formateur = CreerPossede<TBinaryFormatter>(*FEncodage, *FOctetsDifferes);
      article->Lire(*formateur);
      FOctetsDifferes.reset();
    }
    FArticle = std::move(article);
  }
  return *FArticle;
}

void TCommandeModificationArticleElementaire::Ecrire(IFormatter& AFormateur,
                                                     TypeClasseFormatSerialisation AFormat) {
  TCommandeModificationArticle::Ecrire(AFormateur, AFormat);
  IBinaryFormatter& binaire = Binaire(AFormateur);
  binaire.EcrireEntier32(FMode);
  // The payload is first written to a stream of its own, because its length has to precede it in
  // the output. The inner block ends the temporary formatter before the stream is copied.
  TFluxMemoire charge;
  {
    const auto formateur = CreerPossede<TBinaryFormatter>(binaire.GetEncodage(), charge);
    // A command that was read and not yet used is decoded here, then encoded again with the
    // encoding of the output formatter.
    Article().Ecrire(*formateur);
  }
  binaire.EcrireContenuFlux(charge);
}

void TCommandeModificationArticleElementaire::Lire(IFormatter& AFormateur,
                                                   TypeClasseFormatSerialisation AFormat) {
  TCommandeModificationArticle::Lire(AFormateur, AFormat);
  IBinaryFormatter& binaire = Binaire(AFormateur);
  FMode = binaire.LireEntier32();
  if (FMode != kModeCreation && FMode != kModeModification) ErreurLectureFlux();
  auto octets = std::make_unique<TFluxMemoire>();
  binaire.LireContenuFlux(*octets);
  // Filling the stream leaves its position past the data; decoding has to start at the Ident.
  octets->SetPosition(0);
  // An article decoded earlier must go, or Article() would return it and ignore the bytes just
  // read.
  FArticle.reset();
  FOctetsDifferes = std::move(octets);
  // Only the address is kept, so the encoding has to live until Article() has decoded the payload.
  FEncodage = &binaire.GetEncodage();
}

// For a command read from a batch this is usually where decoding happens, so a payload that cannot
// be decoded fails here and not in Lire.
IPtr<IResultat> TCommandeModificationArticleElementaire::ExecuterSurTable(TNetXi& ATable) {
  TArticleNetXiSerialise& article = Article();
  return ATable.RejouerCommandeArticle(article.Enregistrement(), FMode, article.Ident());
}

TCommandeSuppressionArticles::TCommandeSuppressionArticles(TNetXi& ATable,
                                                           std::vector<uint32_t> ANumeros)
    : TCommandeModificationArticle(TCreationVirtuelle{true}), FNumeros(std::move(ANumeros)) {
  SetCible(&ATable);
}

IPtr<IMetaInfo> TCommandeSuppressionArticles::MetaInfoAlias() {
  return DeclarerAliasCommande(TGUID{"{69DECF60-36C0-41A3-B2EF-A677B394C15C}"}, u"SB");
}

// Article numbers belong to one table, so Idents are sent instead. For example, numbers 3 and 7
// with Idents 103 and 107 go out as 103, 107; a reader where 103 is article 5 and 107 is gone
// keeps only 5. Without an open table, the numbers are written as they are.
void TCommandeSuppressionArticles::Ecrire(IFormatter& AFormateur,
                                          TypeClasseFormatSerialisation AFormat) {
  TCommandeModificationArticle::Ecrire(AFormateur, AFormat);
  TXiClientServeur_* table = TableDe(*this).Table();
  AFormateur.EcrireEntier32(static_cast<int32_t>(FNumeros.size()));
  for (const uint32_t numero : FNumeros)
    AFormateur.EcrireEntier32(
        static_cast<int32_t>(table ? table->IdentParNumeroArticleExistant(numero) : numero));
}

void TCommandeSuppressionArticles::Lire(IFormatter& AFormateur,
                                        TypeClasseFormatSerialisation AFormat) {
  TCommandeModificationArticle::Lire(AFormateur, AFormat);
  TXiClientServeur_* table = TableDe(*this).Table();
  const int32_t nombre = AFormateur.LireEntier32();
  VerifierNombreLu(AFormateur, nombre, 4);
  FNumeros.clear();
  for (int32_t i = 0; i < nombre; ++i) {
    const auto ident = static_cast<uint32_t>(AFormateur.LireEntier32());
    // Number 0 stands for an Ident not found. Such an Ident is skipped without error, and with no
    // table all are skipped.
    if (const uint32_t numero = table ? table->NumeroArticleParIdent(ident) : 0)
      FNumeros.push_back(numero);
  }
}

IPtr<IResultat> TCommandeSuppressionArticles::ExecuterSurTable(TNetXi& ATable) {
  if (FNumeros.empty()) return nullptr;
  return ATable.RejouerSuppressionArticles(FNumeros);
}

void EnregistrerCommandesModification() {
  EnregistrerCommande<TCommandeModificationArticleElementaire>();
  EnregistrerCommande<TCommandeSuppressionArticles>();
  EnregistrerCommande<TCommandeModificationParametreBase>();
  EnregistrerCommande<TCommandeNotification>();
}
