#include "tables/EnemyTable.hpp"
