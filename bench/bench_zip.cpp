// The zip archives. x_objectif is each bound's ratio (at most 1 when met): IndexOf of 1,000 names
// among 100,000 entries over 1% of a plain scan of the same names; the raw export and import of a
// 256 MiB entry, archive file to archive file, over 1.5 times a plain copy of the source file;
// adding a 64 MiB file deflated over 1.2 times zlib's own gzip stream at level 6 of the same
// bytes, one thread.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <unistd.h>

#include "CommunProduits/Bureautique/Zip/KzZipFile.h"

namespace {

// Wall-clock duration of one call. Both sides of each ratio go through it, so its own overhead
// weighs on both alike.
double Secondes(const std::function<void()>& AAction) {
  const auto debut = std::chrono::steady_clock::now();
  AAction();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
}

// Text-like bytes: compressible, not trivially so.
std::string Donnees(size_t ATaille) {
  // The fixed seed gives the same bytes at each run, so ratios from different runs compare the
  // same work.
  std::mt19937 alea(7);
  static const char* kMots[] = {"emploi ", "du ", "temps ", "salle ", "cours ", "professeur ",
                                "classe ", "lundi ", "mardi ", "\n"};
  std::string texte;
  texte.reserve(ATaille);
  while (texte.size() < ATaille) texte += kMots[alea() % 10];
  // The last word may run past ATaille; this cuts the text to the exact size.
  texte.resize(ATaille);
  return texte;
}

void BM_IndexOfContreParcours(benchmark::State& AEtat) {
  constexpr int kEntrees = 100000;
  TFluxMemoire flux;
  TKzZipFile zip;
  zip.Open(flux, TZipMode::zmWrite);
  const uint8_t octet = 'x';
  for (int i = 0; i < kEntrees; ++i)
    zip.Add({&octet, 1}, DepuisLatin1("dossier/fichier" + std::to_string(i) + ".txt"), kZipStocke);
  std::vector<String> cherches;
  // Names differ from the stored ones by upper case and a backslash, so a match needs both
  // differences ignored. The last index is 999 * 97 = 96,903, below 100,000: every name exists.
  for (int i = 0; i < 1000; ++i)
    cherches.push_back(DepuisLatin1("DOSSIER\\fichier" + std::to_string(i * 97) + ".txt"));
  double index = 0;
  double parcours = 0;
  for (auto _ : AEtat) {
    index += Secondes([&] {
      for (const String& nom : cherches) benchmark::DoNotOptimize(zip.IndexOf(nom));
    });
    parcours += Secondes([&] {
      for (const String& nom : cherches) {
        String cherche = nom;
        std::replace(cherche.begin(), cherche.end(), u'\\', u'/');
        // Stops at the match, on average near entry 48,450, so 1,000 names cost about 48 million
        // comparisons per pass.
        for (int32_t i = 0; i < zip.FileCount(); ++i) {
          const String entree = zip.FileName(i);
          // Sizes are compared first, which also keeps std::equal from reading beyond cherche.
          // Only the letters A to Z are folded.
          if (entree.size() == cherche.size() &&
              std::equal(entree.begin(), entree.end(), cherche.begin(), [](char16_t A, char16_t B) {
                const auto bas = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
                return bas(A) == bas(B);
              })) {
            benchmark::DoNotOptimize(i);
            break;
          }
        }
      }
    });
  }
  AEtat.counters["rapport"] = index / parcours;
  // A ratio of 0.005 gives 0.5, which meets the aim; 0.02 gives 2.
  AEtat.counters["x_objectif"] = index / parcours / 0.01;
}
BENCHMARK(BM_IndexOfContreParcours)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ExportImportContreCopie(benchmark::State& AEtat) {
  const std::string donnees = Donnees(256u << 20);
  // The process number keeps two simultaneous runs from sharing files.
  const String dossier = DepuisUtf8("/tmp/bench_zip_" + std::to_string(getpid()));
  const String source = dossier + u"-source.zip";
  const String cible = dossier + u"-cible.zip";
  const String copie = dossier + u"-copie.bin";
  {
    // The block destroys the writing archive before the same path is opened for reading.
    TKzZipFile zip;
    zip.Open(source, TZipMode::zmWrite);
    zip.Add(std::span(reinterpret_cast<const uint8_t*>(donnees.data()), donnees.size()),
            u"gros.bin", kZipStocke);
  }
  TKzZipFile zip;
  zip.Open(source, TZipMode::zmRead);
  double brut = 0;
  double plain = 0;
  for (auto _ : AEtat) {
    brut += Secondes([&] {
      TKzZipFile destination;
      destination.Open(cible, TZipMode::zmWrite);
      // Entry 0 is the only one in the source. Its stream passes from one archive to the other
      // without being read whole into a buffer here.
      destination.AjouterFluxCompresse(u"", *zip.RecupererFluxCompresse(0));
      // Closed inside the timed action, so finishing the archive is counted.
      destination.Close();
    });
    plain += Secondes([&] {
      TFluxFichier entree(source, TypeOuvertureFichier::Lecture, TypePartageFichier::Tout);
      TFluxFichier sortie(copie, TypeOuvertureFichier::Creation, TypePartageFichier::Tout);
      std::vector<uint8_t> tampon(1 << 20);
      // Copies in blocks of 1 MiB until a read returns 0. Both streams are destroyed within the
      // action, so their closing is timed too.
      for (size_t lus; (lus = entree.Lire(tampon.data(), tampon.size())) > 0;)
        sortie.Ecrire(tampon.data(), lus);
    });
  }
  for (const String& fichier : {source, cible, copie}) std::remove(EnUtf8(fichier).c_str());
  AEtat.counters["rapport"] = brut / plain;
  AEtat.counters["x_objectif"] = brut / plain / 1.5;
}
BENCHMARK(BM_ExportImportContreCopie)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_AjoutContreGzip(benchmark::State& AEtat) {
  const std::string donnees = Donnees(64u << 20);
  const std::string chemin = "/tmp/bench_zip_" + std::to_string(getpid()) + ".bin";
  // The temporary stream is destroyed at the end of this statement, so the file is complete before
  // anything reads it.
  std::ofstream(chemin, std::ios::binary) << donnees;
  double ajout = 0;
  double gzip = 0;
  for (auto _ : AEtat) {
    ajout += Secondes([&] {
      TFluxMemoire cible;
      TKzZipFile zip;
      zip.Open(cible, TZipMode::zmWrite);
      zip.AddFile(DepuisUtf8(chemin), u"f.bin");
      zip.Close();
      benchmark::DoNotOptimize(cible.Taille());
    });
    gzip += Secondes([&] {
      std::ifstream fichier(chemin, std::ios::binary);
      std::vector<uint8_t> entree(1 << 20), sortie(1 << 20);
      z_stream z{};
      // 31 is the largest window, 15, plus 16 to ask zlib for a gzip header and trailer.
      deflateInit2(&z, 6, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
      TFluxMemoire cible;
      for (bool fin = false; !fin;) {
        fichier.read(reinterpret_cast<char*>(entree.data()), std::streamsize(entree.size()));
        const size_t lus = size_t(fichier.gcount());
        // The end is noticed by an empty read: 64 MiB makes 64 full blocks, then a 65th pass
        // without input that only finishes the stream.
        fin = lus == 0;
        z.next_in = entree.data();
        z.avail_in = uInt(lus);
        // A full output buffer means deflate may hold more, so it is called again. Room left over
        // means the whole block was consumed and entree can be refilled.
        do {
          z.next_out = sortie.data();
          z.avail_out = uInt(sortie.size());
          deflate(&z, fin ? Z_FINISH : Z_NO_FLUSH);
          cible.Ecrire(sortie.data(), sortie.size() - z.avail_out);
        } while (z.avail_out == 0);
      }
      deflateEnd(&z);
      benchmark::DoNotOptimize(cible.Taille());
    });
  }
  std::remove(chemin.c_str());
  AEtat.counters["rapport"] = ajout / gzip;
  AEtat.counters["x_objectif"] = ajout / gzip / 1.2;
}
BENCHMARK(BM_AjoutContreGzip)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

// Defines the program's main, which runs the benchmarks registered in every file linked with it. A
// second one in another file would clash at link time.
BENCHMARK_MAIN();
