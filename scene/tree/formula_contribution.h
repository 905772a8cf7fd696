#pragma once
// Sum and count formulas ("=sum;condition;attribute;scope;decimals",
// "=count;..."), whose total the view adds up over a subtree.

// 1 when the formula begins "=sum;" or "=count;" (any case).
int is_sum_or_count_formula(const char* formula);
