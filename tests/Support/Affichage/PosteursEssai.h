#pragma once

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Noyau/Fenetres.h"

// The window messages a test received: (message, WParam, LParam).
struct TMessageRecu {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
};

// ANombre WM_USER messages to AFenetre from each of the main thread and two workers at once:
// WParam the poster (0, 1, 2), LParam its count.
inline void PosterDeTroisThreads(HWND AFenetre, int ANombre) {
  const auto poster = [AFenetre, ANombre](WPARAM APosteur) {
    for (int i = 0; i < ANombre; ++i) PostMessage(AFenetre, WM_USER, APosteur, i);
  };
  std::thread premier(poster, 1), second(poster, 2);
  poster(0);
  premier.join();
  second.join();
}

// Every message of the three posters, each poster's in its order.
inline void VerifierOrdreDesPosteurs(const std::vector<TMessageRecu>& ARecus, int ANombre) {
  ASSERT_EQ(ARecus.size(), 3u * ANombre);
  LPARAM suivant[3] = {0, 0, 0};
  for (const TMessageRecu& recu : ARecus) {
    EXPECT_EQ(recu.Msg, WM_USER);
    ASSERT_LT(recu.WParam, 3u);
    EXPECT_EQ(recu.LParam, suivant[recu.WParam]++);
  }
}
