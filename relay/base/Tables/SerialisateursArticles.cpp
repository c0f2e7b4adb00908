#include "relay/base/Tables/SerialisateursArticles.h"

#include "relay/base/Tables/BaseXi.h"

void TSerialisateurNumeroArticle::Serialiser(TConteneurParametre& AConteneur,
                                             IFormatter& AFormateur, TypeClasseFormatSerialisation,
                                             bool) {
  const uint32_t numero = *static_cast<const uint32_t*>(AConteneur.AdresseValeur());
  AFormateur.EcrireNaturel32(FTable->IdentParNumeroArticleExistant(numero));
}

void TSerialisateurNumeroArticle::Deserialiser(TConteneurParametre& AConteneur,
                                               IFormatter& AFormateur,
                                               TypeClasseFormatSerialisation, bool) {
  *static_cast<uint32_t*>(AConteneur.AdresseValeur()) =
      FTable->NumeroArticleParIdentExistant(AFormateur.LireNaturel32());
}

TXiClientServeur_* TSerialisateurNumeroArticleDeClasse::Table(IFormatter& AFormateur) const {
  TObject* base = nullptr;
  const IPtr<IContexteSerialisation> contexte = AFormateur.GetContexte();
  if (!FTable || !contexte || !contexte->TryGetObjet(u"BaseXi", base) || !base ||
      !base->ClasseType().HeriteDe(TBaseXi::Classe()))
    return nullptr;
  return static_cast<TBaseXi*>(base)->TableDeClasse(*FTable);
}

void TSerialisateurNumeroArticleDeClasse::Serialiser(TConteneurParametre& AConteneur,
                                                     IFormatter& AFormateur,
                                                     TypeClasseFormatSerialisation, bool) {
  const uint32_t numero = *static_cast<const uint32_t*>(AConteneur.AdresseValeur());
  TXiClientServeur_* table = numero == 0 ? nullptr : Table(AFormateur);
  if (numero != 0 && !table) throw EExceptionArticleInexistant(nullptr, numero);
  AFormateur.EcrireNaturel32(table ? table->IdentParNumeroArticleExistant(numero) : 0);
}

void TSerialisateurNumeroArticleDeClasse::Deserialiser(TConteneurParametre& AConteneur,
                                                       IFormatter& AFormateur,
                                                       TypeClasseFormatSerialisation, bool) {
  const uint32_t ident = AFormateur.LireNaturel32();
  TXiClientServeur_* table = ident == 0 ? nullptr : Table(AFormateur);
  if (ident != 0 && !table) throw EExceptionArticleInexistant(nullptr, ident);
  *static_cast<uint32_t*>(AConteneur.AdresseValeur()) =
      table ? table->NumeroArticleParIdentExistant(ident) : 0;
}
