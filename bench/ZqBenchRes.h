/*
 * Numbers the dialog template that the benchmark's composite control is built from.
 */
#pragma once
#define IDD_BENCHFORM 100
