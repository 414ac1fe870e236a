// The catalogue's entries as "category/name", in the list's order.
#pragma once

#include <string>
#include <vector>

#include "PSPIPL.h"

inline std::vector<std::string> Order(const TPSPluginList& list) {
  std::vector<std::string> order;
  for (int i = 0; i < list.Count(); ++i) order.push_back(list.Items(i)->Category + "/" + list.Items(i)->Name);
  return order;
}
